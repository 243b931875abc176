#!/usr/bin/env python3
"""Checks the committed sound assets against the generator's clip table.

For every clip tools/gen_sounds.py makes: the .ogg exists, is an Ogg stream
whose pages are intact (capture pattern, CRC, end-of-stream page), carries
the three Vorbis headers, is mono at the clip's sample rate, is within its
size budget, and a loop is exactly its bar-aligned length. When oggdec is
installed the file is also decoded in full, and a loop must wrap without a
jump (music also without fading out at its ends). The whole set must stay
under the total budget. Exit status 0 when all is well, 1 otherwise.
"""

import os
import math
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

sys.dont_write_bytecode = True  # keep the source tree clean when run from the tests
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_sounds  # noqa: E402


def _crc_table():
    # Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, no final xor
    # (zlib's crc32 is the reflected variant, so it cannot be used here).
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


_CRC = _crc_table()


def ogg_crc(data):
    crc = 0
    for b in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ _CRC[((crc >> 24) ^ b) & 0xFF]
    return crc


def read_ogg(data):
    """Splits an Ogg stream into pages and packets.
    Returns (packets, last granule position, error or None)."""
    pos = 0
    packets = []
    partial = b""
    granule = -1
    saw_eos = False
    pages = 0
    while pos < len(data):
        if data[pos:pos + 4] != b"OggS":
            return packets, granule, "no Ogg page at byte %d" % pos
        if len(data) - pos < 27:
            return packets, granule, "truncated page header at byte %d" % pos
        version, flags, gpos, _serial, _seq, crc, nseg = struct.unpack_from("<BBqIIIB", data, pos + 4)
        if version != 0:
            return packets, granule, "unknown Ogg version %d" % version
        seg_table = data[pos + 27:pos + 27 + nseg]
        body_len = sum(seg_table)
        end = pos + 27 + nseg + body_len
        if len(seg_table) != nseg or end > len(data):
            return packets, granule, "truncated page at byte %d" % pos
        page = bytearray(data[pos:end])
        page[22:26] = b"\0\0\0\0"
        if ogg_crc(page) != crc:
            return packets, granule, "bad page checksum at byte %d" % pos
        body = data[pos + 27 + nseg:end]
        off = 0
        for lace in seg_table:
            partial += body[off:off + lace]
            off += lace
            if lace < 255:
                packets.append(partial)
                partial = b""
        if gpos != -1:
            granule = gpos
        saw_eos = bool(flags & 0x04)
        pages += 1
        pos = end
    if pages == 0:
        return packets, granule, "empty file"
    if not saw_eos:
        return packets, granule, "stream does not end with an end-of-stream page"
    return packets, granule, None


def check_clip(path, rate, budget_kib, loop_len):
    """Returns a list of problems with one clip (empty when it is fine)."""
    if not os.path.isfile(path):
        return ["missing"]
    with open(path, "rb") as f:
        data = f.read()
    problems = []
    if len(data) > budget_kib * 1024:
        problems.append("%d bytes, over its budget of %d KiB" % (len(data), budget_kib))
    if not data.startswith(b"OggS"):
        return problems + ["not an Ogg file"]
    packets, granule, err = read_ogg(data)
    if err:
        return problems + [err]
    if len(packets) < 4:
        return problems + ["only %d packets: no audio" % len(packets)]
    ident = packets[0]
    if not ident.startswith(b"\x01vorbis") or len(ident) < 30:
        return problems + ["first packet is not a Vorbis identification header"]
    if not packets[1].startswith(b"\x03vorbis") or not packets[2].startswith(b"\x05vorbis"):
        problems.append("Vorbis comment or setup header missing")
    channels = ident[11]
    sample_rate = struct.unpack_from("<I", ident, 12)[0]
    if channels != 1:
        problems.append("%d channels, expected mono" % channels)
    if sample_rate != rate:
        problems.append("%d Hz, expected %d Hz" % (sample_rate, rate))
    if granule <= 0:
        problems.append("no samples")
    elif loop_len is not None and granule != loop_len:
        problems.append("loop is %d samples, expected %d (a whole number of bars)" % (granule, loop_len))
    return problems


def decode(oggdec, path, tmp):
    """Decodes the whole file with oggdec: (samples as floats, problem)."""
    out = os.path.join(tmp, "decoded.wav")
    result = subprocess.run([oggdec, "-Q", "-o", out, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        return None, "does not decode: %s" % result.stderr.decode(errors="replace").strip()
    with wave.open(out, "rb") as w:
        frames = w.readframes(w.getnframes())
    x = [v / 32768.0 for v in struct.unpack("<%dh" % (len(frames) // 2), frames)]
    if not x or max(abs(v) for v in x) == 0:
        return None, "decodes to silence"
    return x, None


def loop_problems(x, rate, is_music):
    """A loop must run on over its end without a jump, and music must not fade
    out towards the loop point (its ends are as busy as its middle)."""
    problems = []
    # Compared with the loop's own steep steps, so noisy loops get room.
    steps = sorted(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
    steep = steps[int(len(steps) * 0.99)]
    jump = abs(x[0] - x[-1])
    if jump > 1.5 * steep + 1e-3:
        problems.append("jumps by %.3f where the loop wraps (its steep steps are %.3f)" % (jump, steep))
    if is_music:
        win = rate // 4

        def rms(seg):
            return math.sqrt(sum(v * v for v in seg) / len(seg))
        whole = rms(x)
        for label, seg in (("start", x[:win]), ("end", x[-win:])):
            if rms(seg) < 0.2 * whole:
                problems.append("nearly silent at its %s: a fade or a gap at the loop point" % label)
    return problems


def main():
    failures = 0
    total = 0
    oggdec = shutil.which("oggdec")
    with tempfile.TemporaryDirectory() as tmp:
        for folder, name, _maker, rate, budget_kib, loop_len in gen_sounds.CLIPS:
            path = os.path.join(gen_sounds.ASSETS, folder, name + ".ogg")
            rel = os.path.relpath(path, gen_sounds.ROOT)
            problems = check_clip(path, rate, budget_kib, loop_len)
            if not problems and oggdec:
                x, problem = decode(oggdec, path, tmp)
                if problem:
                    problems.append(problem)
                elif loop_len is not None:
                    problems += loop_problems(x, rate, folder == "Music")
            if os.path.isfile(path):
                total += os.path.getsize(path)
            for p in problems:
                print("%s: %s" % (rel, p))
            failures += bool(problems)
    if total > gen_sounds.TOTAL_BUDGET_KIB * 1024:
        print("sound assets total %d bytes, over the budget of %d KiB" % (total, gen_sounds.TOTAL_BUDGET_KIB))
        failures += 1
    if failures:
        print("%d problem(s); regenerate with ./dev sounds" % failures)
        return 1
    print("%d clips ok, %d KiB in all%s" % (len(gen_sounds.CLIPS), total // 1024,
                                            "" if oggdec else " (oggdec not installed: not decoded)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
