#!/usr/bin/env python3
"""Tests of the sound tools: the asset check must reject broken files, not
only pass good ones (each case damages a real committed clip in a different
way), and the generator's clips must come out repeatable, silent at their
edges, under the peak, and loops seamless."""

import io
import math
import os
import struct
import sys
import tempfile
import unittest
import wave

sys.dont_write_bytecode = True  # keep the source tree clean when run from the tests
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_sounds  # noqa: E402
import gen_sounds  # noqa: E402


def _first_page_end(data):
    nseg = data[26]
    return 27 + nseg + sum(data[27:27 + nseg])


def _rewrite_first_page(data, offset_in_body, value):
    """Changes one byte of the identification header and fixes the page CRC,
    so only the header's meaning is wrong, not the container."""
    nseg = data[26]
    body_start = 27 + nseg
    page = bytearray(data[:_first_page_end(data)])
    page[body_start + offset_in_body] = value
    page[22:26] = b"\0\0\0\0"
    page[22:26] = struct.pack("<I", check_sounds.ogg_crc(page))
    return bytes(page) + data[len(page):]


class CheckSoundsTest(unittest.TestCase):
    def setUp(self):
        folder, name, _maker, self.rate, self.budget, _loop = next(c for c in gen_sounds.CLIPS if c[1] == "tap")
        with open(os.path.join(gen_sounds.ASSETS, folder, name + ".ogg"), "rb") as f:
            self.good = f.read()
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def problems(self, data, rate=None, budget=None, loop_len=None):
        path = os.path.join(self.tmp.name, "clip.ogg")
        with open(path, "wb") as f:
            f.write(data)
        return check_sounds.check_clip(path, rate or self.rate, budget or self.budget, loop_len)

    def test_the_committed_clip_passes(self):
        self.assertEqual(self.problems(self.good), [])

    def test_damaged_files_are_rejected(self):
        g = self.good
        cases = [
            ("a flipped byte in the audio", g[:-100] + bytes([g[-100] ^ 0x10]) + g[-99:], "checksum"),
            ("cut in half", g[:len(g) // 2], "truncated"),
            ("last page dropped", g[:g.rfind(b"OggS")], "end-of-stream"),
            ("headers only", g[:_first_page_end(g)], "end-of-stream"),
            ("a WAV renamed", gen_sounds.wav_bytes([0.0] * 100, self.rate), "not an Ogg"),
            ("empty", b"", "not an Ogg"),
            ("stereo", _rewrite_first_page(g, 11, 2), "channels"),
            ("not a Vorbis stream", _rewrite_first_page(g, 1, ord("V")), "identification"),
        ]
        for label, data, expected in cases:
            with self.subTest(label):
                found = self.problems(data)
                self.assertTrue(any(expected in p for p in found), "%s: got %r" % (label, found))

    def test_wrong_rate_size_and_loop_length_are_reported(self):
        self.assertTrue(any("Hz" in p for p in self.problems(self.good, rate=44100)))
        self.assertTrue(any("budget" in p for p in self.problems(self.good, budget=1)))
        self.assertTrue(any("bars" in p for p in self.problems(self.good, loop_len=12345)))

    def test_a_missing_file_is_reported(self):
        self.assertEqual(check_sounds.check_clip(os.path.join(self.tmp.name, "none.ogg"), 22050, 10, None),
                         ["missing"])

    def test_loops_that_jump_or_fade_at_the_wrap_are_rejected(self):
        rate = 8000
        n = rate * 2

        def tone(cycles, fade=False):
            x = [0.5 * math.sin(2 * math.pi * cycles * i / n) for i in range(n)]
            if fade:
                x = [v * min(1.0, (n - i) / (rate * 0.5)) ** 3 for i, v in enumerate(x)]
            return x
        cases = [
            ("whole cycles", tone(100), True, []),
            ("whole cycles, not music", tone(100), False, []),
            ("a quarter cycle left over", tone(100.25), True, ["jumps"]),
            ("faded out to the end", tone(100, fade=True), True, ["silent at its end"]),
            ("faded, but an effect loop may breathe", tone(100, fade=True), False, []),
        ]
        for label, x, is_music, expected in cases:
            with self.subTest(label):
                found = check_sounds.loop_problems(x, rate, is_music)
                self.assertEqual(len(found), len(expected), "%s: got %r" % (label, found))
                for e, f in zip(expected, found):
                    self.assertIn(e, f)

    def test_every_loop_is_a_whole_number_of_bars(self):
        # A bar that is not a whole number of samples would let the beat
        # drift against the loop point a little on every turn.
        for name, (bpm, beats, _bars) in gen_sounds.MUSIC.items():
            bar = beats * 60.0 / bpm * gen_sounds.SR_MUSIC
            self.assertAlmostEqual(bar, round(bar), places=6, msg="%s at %d bpm" % (name, bpm))


def _samples(wav):
    with wave.open(io.BytesIO(wav), "rb") as w:
        frames = w.readframes(w.getnframes())
        return w.getnchannels(), w.getframerate(), struct.unpack("<%dh" % (len(frames) // 2), frames)


class GeneratorTest(unittest.TestCase):
    """A few quick clips through the generator's real finishing steps."""

    def clip(self, name):
        return next(c for c in gen_sounds.CLIPS if c[1] == name)

    def test_a_clip_renders_to_the_same_bytes_every_time(self):
        for name in ("tap", "brush"):
            with self.subTest(name):
                self.assertEqual(gen_sounds.render(self.clip(name)), gen_sounds.render(self.clip(name)))

    def test_one_shots_start_and_end_silent_under_the_peak(self):
        limit = int(round(gen_sounds.PEAK * 32767))
        for name in ("button_click", "tap", "settings_button", "drag_item"):
            with self.subTest(name):
                channels, rate, x = _samples(gen_sounds.render(self.clip(name)))
                self.assertEqual((channels, rate), (1, gen_sounds.SR_FX))
                self.assertEqual((x[0], x[-1]), (0, 0))
                self.assertLessEqual(max(abs(v) for v in x), limit)
                self.assertGreater(max(abs(v) for v in x), limit // 4)
                self.assertLess(abs(sum(x) / len(x)), 30)  # no DC offset

    def test_effect_loops_have_their_length_and_wrap_smoothly(self):
        for name in ("brush", "snore"):
            with self.subTest(name):
                _, rate, x = _samples(gen_sounds.render(self.clip(name)))
                self.assertEqual(len(x), self.clip(name)[5])
                f = [v / 32768.0 for v in x]
                self.assertEqual(check_sounds.loop_problems(f, rate, False), [])


if __name__ == "__main__":
    unittest.main()
