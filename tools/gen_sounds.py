#!/usr/bin/env python3
"""Synthesises Tapstory's sound effects and music loops.

Every clip is made here from sine tones, a few harmonics and filtered noise,
so the whole set shares one soft timbre and one key (C major / A minor): an
interface sound never clashes with the music under it. Output is mono 16-bit
WAV, encoded to Ogg Vorbis with oggenc (vorbis-tools):

    assets/Sounds/<name>.ogg         interface effects (22050 Hz)
    assets/Sounds/level/<name>.ogg   level effects (22050 Hz)
    assets/Music/<name>.ogg          seamless music loops (32000 Hz)

Usage: tools/gen_sounds.py [--wav-dir DIR] [--jobs N] [NAME ...]

With names, only those clips are made. The WAVs are the same bytes on every
run (each clip draws its noise from its own seeded generator); oggenc gets a
fixed stream serial so the OGGs are repeatable too. Without oggenc the WAVs
are written next to where the OGGs would go, with a message saying so.

Python standard library only: the project machines have no numpy, so the
inner loops are plain list comprehensions kept short on purpose.
"""

import io
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

SR_FX = 22050
SR_MUSIC = 32000
PEAK = 10 ** (-3 / 20)  # -3 dBFS
# Vorbis reshapes noisy, bright clips and their decoded peaks can come out a
# few dB above the WAV's; past this the clip is turned down and encoded again.
DECODED_PEAK_LIMIT = 10 ** (-2 / 20)
LOUD_FX = 10 ** (-10.5 / 20)  # loudest 50 ms of an effect, RMS
OGG_QUALITY = "3"
TAU = 2 * math.pi

# --------------------------------------------------------------------------
# Pitch


_NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """MIDI number of a note name like "C5", "F#4" or "Bb3" (C4 = 60)."""
    letter, rest = name[0], name[1:]
    step = _NOTE_STEPS[letter]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


def hz(n):
    """Frequency of a MIDI number or a note name (A4 = 440 Hz)."""
    if isinstance(n, str):
        n = note(n)
    return 440.0 * 2 ** ((n - 69) / 12)


# --------------------------------------------------------------------------
# Buffers: plain lists of floats


def zeros(n):
    return [0.0] * n


def samples(seconds, sr):
    return int(round(seconds * sr))


def mix_into(dst, src, at, gain=1.0, wrap=False):
    """Adds src into dst from sample `at`; with wrap, what runs past the end
    comes round to the start (loops: a tail rings on over the loop point)."""
    n = len(dst)
    if at < 0:
        if not wrap:
            src = src[-at:]
            at = 0
        else:
            at %= n
    i = 0
    m = len(src)
    while i < m:
        if at >= n:
            if not wrap:
                return
            at -= n
        take = min(m - i, n - at)
        seg = dst[at:at + take]
        dst[at:at + take] = [a + gain * b for a, b in zip(seg, src[i:i + take])]
        i += take
        at += take


def scale(x, g):
    return [v * g for v in x]


def mul(x, y):
    return [a * b for a, b in zip(x, y)]


def add(x, y):
    if len(x) < len(y):
        x, y = y, x
    out = list(x)
    out[:len(y)] = [a + b for a, b in zip(x, y)]
    return out


# --------------------------------------------------------------------------
# Envelopes


def env_perc(n, sr, attack=0.004, decay=0.2, release=0.01):
    """Rounded attack, exponential decay, short release to zero at the end."""
    a = max(1, samples(attack, sr))
    r = max(1, samples(release, sr))
    out = []
    k = -1.0 / (decay * sr)
    for i in range(n):
        v = math.exp(k * i)
        if i < a:
            v *= 0.5 - 0.5 * math.cos(math.pi * i / a)
        left = n - 1 - i
        if left < r:
            v *= 0.5 - 0.5 * math.cos(math.pi * left / r)
        out.append(v)
    return out


def env_ar(n, sr, attack=0.01, release=0.05, curve=1.0):
    """Rounded rise, hold, rounded fall (pads, held notes)."""
    a = max(1, samples(attack, sr))
    r = max(1, samples(release, sr))
    out = []
    for i in range(n):
        v = 1.0
        if i < a:
            v = 0.5 - 0.5 * math.cos(math.pi * i / a)
        left = n - 1 - i
        if left < r:
            v *= 0.5 - 0.5 * math.cos(math.pi * left / r)
        out.append(v ** curve)
    return out


def env_bump(n, peak_at=0.5, power=1.0):
    """A smooth hump from 0 up to 1 at `peak_at` (fraction) and back to 0."""
    out = []
    p = min(max(peak_at, 0.01), 0.99)
    for i in range(n):
        t = i / max(1, n - 1)
        if t < p:
            v = math.sin(0.5 * math.pi * t / p)
        else:
            v = math.cos(0.5 * math.pi * (t - p) / (1 - p))
        out.append(v ** (2 * power))
    return out


# --------------------------------------------------------------------------
# Tones


def partials_tone(freq, seconds, sr, partials, attack=0.004, release=0.015, detune=0.0):
    """Sum of damped sine partials: (ratio, amplitude, decay seconds) each.
    Higher partials decaying faster is what makes bells, plucks and mallets
    sound soft rather than buzzy."""
    n = samples(seconds, sr)
    out = zeros(n)
    nyq = sr * 0.45
    for ratio, amp, decay in partials:
        f = freq * ratio
        if f >= nyq:
            continue
        w = TAU * f / sr
        k = -1.0 / (decay * sr)
        part = [amp * math.sin(w * i) * math.exp(k * i) for i in range(n)]
        if detune:
            w2 = TAU * f * (1 + detune) / sr
            part = [p + amp * 0.5 * math.sin(w2 * i) * math.exp(k * i) for i, p in enumerate(part)]
        out = [a + b for a, b in zip(out, part)]
    return mul(out, env_ar(n, sr, attack, release))


def sweep_tone(seconds, sr, freq_at, harmonics=((1, 1.0),), vibrato=None):
    """Phase-accumulated tone whose frequency follows freq_at(t) (t in s).
    vibrato: (rate Hz, depth as a fraction of the frequency)."""
    n = samples(seconds, sr)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / sr
        f = freq_at(t)
        if vibrato:
            f *= 1 + vibrato[1] * math.sin(TAU * vibrato[0] * t)
        ph += TAU * f / sr
        v = 0.0
        for h, a in harmonics:
            if f * h < sr * 0.45:
                v += a * math.sin(h * ph)
        out.append(v)
    return out


def glide(f0, f1, seconds, shape="exp"):
    """A frequency curve from f0 to f1 over `seconds`, then held at f1."""
    if shape == "exp":
        r = math.log(f1 / f0)
        return lambda t: f0 * math.exp(r * min(t / seconds, 1.0))
    return lambda t: f0 + (f1 - f0) * min(t / seconds, 1.0)


SOFT = ((1, 1.0), (2, 0.18), (3, 0.06))
WARM = ((1, 1.0), (2, 0.35), (3, 0.15), (4, 0.06), (5, 0.03))


def bell(freq, seconds, sr, decay=0.35):
    # Mostly harmonic partials (so it sits in the key) with a faint, quickly
    # dying 2.76 partial for the struck-metal shimmer.
    return partials_tone(freq, seconds, sr, [
        (1, 1.0, decay), (2, 0.32, decay * 0.45), (3, 0.1, decay * 0.25),
        (2.76, 0.07, decay * 0.12), (4, 0.04, decay * 0.15)],
        attack=0.002, release=0.02, detune=0.0025)


def mallet(freq, seconds, sr, decay=0.25):
    # Marimba-like bar: fundamental plus the bar's 4x and 10x modes.
    return partials_tone(freq, seconds, sr, [
        (1, 1.0, decay), (4, 0.16, decay * 0.12), (10, 0.04, decay * 0.04), (2, 0.05, decay * 0.3)],
        attack=0.002, release=0.02)


def pluck(freq, seconds, sr, decay=0.4, bright=1.0):
    parts = [(k, (1.0 / k ** 1.4) * (bright if k > 1 else 1.0), decay / (0.6 + 0.5 * k)) for k in range(1, 7)]
    return partials_tone(freq, seconds, sr, parts, attack=0.003, release=0.02)


def wood(freq, seconds, sr, decay=0.03):
    # A wood block: short fundamental and the inharmonic 2.7x mode.
    return partials_tone(freq, seconds, sr, [(1, 1.0, decay), (2.7, 0.35, decay * 0.4), (0.5, 0.15, decay * 1.5)],
                         attack=0.0008, release=0.01)


# --------------------------------------------------------------------------
# Noise and filters


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def svf(x, sr, cutoff, q=0.7, mode="band"):
    """Biquad filter (RBJ cookbook: low, high, or band with 0 dB peak).
    cutoff is Hz or a function of time in s, re-read every 16 samples, which
    is smooth enough for the sweeps here."""
    def coeffs(fc):
        fc = min(max(fc, 20.0), sr * 0.45)
        w = TAU * fc / sr
        cw, alpha = math.cos(w), math.sin(w) / (2 * q)
        if mode == "low":
            b0 = b2 = (1 - cw) / 2
            b1 = 1 - cw
        elif mode == "high":
            b0 = b2 = (1 + cw) / 2
            b1 = -(1 + cw)
        else:
            b0, b1, b2 = alpha, 0.0, -alpha
        a0 = 1 + alpha
        return b0 / a0, b1 / a0, b2 / a0, -2 * cw / a0, (1 - alpha) / a0

    fixed = not callable(cutoff)
    b0, b1, b2, a1, a2 = coeffs(cutoff if fixed else cutoff(0.0))
    z1 = z2 = 0.0
    out = []
    for i, v in enumerate(x):
        if not fixed and (i & 15) == 0:
            b0, b1, b2, a1, a2 = coeffs(cutoff(i / sr))
        y = b0 * v + z1
        z1 = b1 * v - a1 * y + z2
        z2 = b2 * v - a2 * y
        out.append(y)
    return out


def onepole_low(x, sr, cutoff):
    a = 1 - math.exp(-TAU * cutoff / sr)
    y = 0.0
    out = []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def dc_block(x, sr, cutoff=20.0):
    r = math.exp(-TAU * cutoff / sr)
    prev_x = prev_y = 0.0
    out = []
    for v in x:
        prev_y = v - prev_x + r * prev_y
        prev_x = v
        out.append(prev_y)
    return out


def filtered_noise(seconds, sr, rng, cutoff, q=0.8, mode="band"):
    return svf(noise(samples(seconds, sr), rng), sr, cutoff, q, mode)


# --------------------------------------------------------------------------
# Reverb: a small Schroeder room (four combs, two allpasses). The recursions
# have delays of hundreds of samples, so each is computed a block of `delay`
# samples at a time with list comprehensions instead of per sample.


def _comb(x, delay, g):
    y = list(x)
    for s in range(delay, len(y), delay):
        e = min(s + delay, len(y))
        y[s:e] = [a + g * b for a, b in zip(y[s:e], y[s - delay:e - delay])]
    return y


def _allpass(x, delay, g):
    n = len(x)
    y = [-g * v for v in x]
    for s in range(0, n, delay):
        e = min(s + delay, n)
        if s >= delay:
            y[s:e] = [a + xd + g * yd for a, xd, yd in zip(y[s:e], x[s - delay:e - delay], y[s - delay:e - delay])]
    return y


def reverb(x, sr, size=1.0, feedback=0.78, tone=4500.0, loop=False):
    """Wet signal only. With loop, x is treated as one turn of a loop: it is
    run twice and the second turn kept, so the tail of the end flows into the
    start exactly as it would while looping."""
    n = len(x)
    src = x + x if loop else x
    wet = zeros(len(src))
    for d in (1116, 1188, 1277, 1356):
        delay = max(1, int(d * size * sr / 44100))
        wet = [a + b for a, b in zip(wet, _comb(src, delay, feedback))]
    for d in (556, 441):
        wet = _allpass(wet, max(1, int(d * sr / 44100)), 0.5)
    wet = onepole_low(wet, sr, tone)
    wet = scale(wet, 0.25)
    return wet[n:] if loop else wet


def with_room(x, sr, size=0.8, feedback=0.7, wet=0.5, fade=0.25):
    """A one-shot with a little space around it. The clip keeps its length;
    its last `fade` seconds fade out smoothly, so a note or a reverb tail
    still ringing at the end never stops dead."""
    out = add(x, scale(reverb(x, sr, size, feedback), wet))
    r = min(samples(fade, sr), len(out))
    n = len(out)
    for i in range(r):
        out[n - r + i] *= 0.5 + 0.5 * math.cos(math.pi * i / r)
    return out


# --------------------------------------------------------------------------
# Finishing


def normalise(x, peak=PEAK, loud=None, sr=SR_FX):
    """Scales to `peak`; with `loud`, also keeps the loudest 50 ms at or
    under that RMS, so a held tone does not come out louder than a click."""
    m = max((abs(v) for v in x), default=0.0)
    if m <= 0:
        return x
    g = peak / m
    if loud:
        win = max(1, samples(0.05, sr))
        worst = 0.0
        for s in range(0, max(1, len(x) - win + 1), win // 2 or 1):
            seg = x[s:s + win]
            worst = max(worst, math.sqrt(sum(v * v for v in seg) / len(seg)))
        if worst > 0:
            g = min(g, loud / worst)
    return scale(x, g)


def finish_oneshot(x, sr, fade_in=0.003, fade_out=0.012):
    x = dc_block(x, sr)
    n = len(x)
    a = max(1, samples(fade_in, sr))
    r = max(1, samples(fade_out, sr))
    for i in range(min(a, n)):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(r, n)):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / r)
    x[0] = 0.0
    x[-1] = 0.0
    return normalise(x, PEAK, LOUD_FX, sr)


def finish_loop(x):
    # A loop has no start or end to fade; a constant offset is removed as a
    # mean, which keeps the wrap point continuous.
    mean = sum(x) / len(x)
    return normalise([v - mean for v in x])


def wav_bytes(x, sr):
    ints = [max(-32767, min(32767, int(round(v * 32767)))) for v in x]
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(struct.pack("<%dh" % len(ints), *ints))
    return buf.getvalue()


# ==========================================================================
# Interface effects


def fx_button_click(rng, sr):
    # A soft "pop": a sine dropping quickly onto E5.
    t = sweep_tone(0.075, sr, glide(hz("E6"), hz("E5"), 0.03), SOFT)
    return mul(t, env_perc(len(t), sr, 0.0015, 0.018))


def fx_settings_button(rng, sr):
    # Wooden tick with a faint high G on top: reads as "a different button".
    x = zeros(samples(0.16, sr))
    mix_into(x, wood(hz("C6"), 0.08, sr, 0.018), 0, 0.8)
    mix_into(x, bell(hz("G6"), 0.14, sr, 0.05), samples(0.012, sr), 0.35)
    return x


def fx_win_final_popup(rng, sr):
    # Happy jingle: a run up the C major chord, then the chord rings out with
    # a sparkle above it.
    x = zeros(samples(1.25, sr))
    run = ["C5", "E5", "G5", "C6"]
    for i, nm in enumerate(run):
        mix_into(x, bell(hz(nm), 0.45, sr, 0.22), samples(0.085 * i, sr), 0.6)
    at = samples(0.34, sr)
    for nm, g in (("C5", 0.35), ("E5", 0.3), ("G5", 0.3), ("E6", 0.45)):
        mix_into(x, bell(hz(nm), 0.9, sr, 0.32), at, g)
    for i, nm in enumerate(["G6", "C7", "E7", "G7"]):
        mix_into(x, bell(hz(nm), 0.3, sr, 0.1), at + samples(0.05 + 0.06 * i, sr), 0.14)
    pad = partials_tone(hz("C4"), 0.9, sr, [(1, 1, 0.6), (1.5, 0.5, 0.5), (2, 0.3, 0.4)], attack=0.05, release=0.25)
    mix_into(x, pad, at, 0.18)
    return with_room(x, sr, 0.8, 0.7, 0.6)


def sparkle(sr, rng, seconds, count, notes, gain=0.2, decay=0.08):
    """Random-timed tiny bell tones from `notes` (a glitter layer)."""
    x = zeros(samples(seconds, sr))
    for _ in range(count):
        at = samples(rng.uniform(0, seconds * 0.8), sr)
        nm = rng.choice(notes)
        mix_into(x, bell(hz(nm), decay * 3, sr, decay), at, gain * rng.uniform(0.5, 1.0))
    return x


def fx_daily_collect(rng, sr):
    x = zeros(samples(0.8, sr))
    for i, nm in enumerate(["G5", "C6", "E6", "G6", "C7"]):
        mix_into(x, bell(hz(nm), 0.4, sr, 0.14), samples(0.045 * i, sr), 0.5)
    x = add(x, sparkle(sr, rng, 0.8, 10, ["E7", "G7", "C8", "A7"], 0.15, 0.05))
    shimmer = filtered_noise(0.6, sr, rng, 7000, 1.5, "band")
    shimmer = mul(shimmer, env_perc(len(shimmer), sr, 0.02, 0.15))
    mix_into(x, shimmer, samples(0.05, sr), 0.12)
    return x


def fx_drag_item(rng, sr):
    t = sweep_tone(0.09, sr, glide(hz("G5"), hz("D6"), 0.05), SOFT)
    return mul(t, env_bump(len(t), 0.35, 0.8))


def fx_shop_select_item(rng, sr):
    x = zeros(samples(0.28, sr))
    mix_into(x, pluck(hz("E5"), 0.12, sr, 0.05), 0, 0.5)
    mix_into(x, pluck(hz("A5"), 0.2, sr, 0.08), samples(0.055, sr), 0.6)
    return x


def fx_shop_gift_show(rng, sr):
    # Reveal shimmer: a glissando up the pentatonic over a swelling wash.
    x = zeros(samples(1.25, sr))
    run = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7"]
    for i, nm in enumerate(run):
        mix_into(x, bell(hz(nm), 0.5, sr, 0.16), samples(0.035 * i, sr), 0.32 + 0.02 * i)
    mix_into(x, bell(hz("C6"), 0.7, sr, 0.3), samples(0.4, sr), 0.4)
    mix_into(x, bell(hz("G6"), 0.7, sr, 0.3), samples(0.4, sr), 0.25)
    wash = filtered_noise(0.8, sr, rng, lambda t: 2500 + 6000 * t, 2.0, "band")
    wash = mul(wash, env_bump(len(wash), 0.5, 1.0))
    mix_into(x, wash, 0, 0.12)
    x = add(x, sparkle(sr, rng, 1.0, 8, ["E7", "G7", "C8"], 0.1, 0.05))
    return with_room(x, sr, 0.7, 0.65, 0.5)


def fx_shop_popup(rng, sr):
    x = zeros(samples(0.35, sr))
    b = sweep_tone(0.12, sr, glide(hz("C5"), hz("G5"), 0.1), SOFT)
    mix_into(x, mul(b, env_bump(len(b), 0.4)), 0, 0.55)
    mix_into(x, bell(hz("C6"), 0.25, sr, 0.1), samples(0.08, sr), 0.4)
    return x


def coin_hit(freq, sr, decay=0.09):
    # Small coin: bright, slightly inharmonic metal partials.
    return partials_tone(freq, decay * 4, sr, [(1, 1.0, decay), (1.5, 0.35, decay * 0.5), (2.4, 0.2, decay * 0.3),
                                               (3.9, 0.08, decay * 0.2)], attack=0.001, release=0.01)


def fx_shop_coin(rng, sr):
    x = zeros(samples(0.75, sr))
    mix_into(x, bell(hz("E6"), 0.2, sr, 0.06), 0, 0.55)
    mix_into(x, bell(hz("A6"), 0.45, sr, 0.15), samples(0.07, sr), 0.6)
    for i in range(6):
        at = samples(0.05 + 0.06 * i + rng.uniform(0, 0.02), sr)
        mix_into(x, coin_hit(hz(rng.choice(["C7", "E7", "G7", "A7"])), sr), at, 0.22 * rng.uniform(0.6, 1))
    return x


def tick(sr, freq=2600.0, gain=1.0):
    return scale(wood(freq, 0.03, sr, 0.006), gain)


def fx_spin_start(rng, sr):
    # A whoosh rising as the wheel is flung, with a latch click and the
    # first few pegs ticking past.
    x = zeros(samples(0.7, sr))
    w = filtered_noise(0.55, sr, rng, lambda t: 500 * (6 ** min(t / 0.45, 1)), 1.3, "band")
    w = mul(w, env_bump(len(w), 0.45, 1.0))
    mix_into(x, w, samples(0.03, sr), 0.5)
    mix_into(x, wood(hz("G5"), 0.06, sr, 0.012), 0, 0.6)
    t = 0.08
    gap = 0.11
    while t < 0.62:
        mix_into(x, tick(sr, 2600, 0.22), samples(t, sr))
        t += gap
        gap = max(0.04, gap * 0.82)
    return x


def fx_spin_fx(rng, sr):
    x = zeros(samples(0.9, sr))
    mix_into(x, tick(sr, 2400, 0.4), 0)
    mix_into(x, bell(hz("C6"), 0.85, sr, 0.3), samples(0.03, sr), 0.7)
    mix_into(x, bell(hz("G6"), 0.6, sr, 0.2), samples(0.03, sr), 0.2)
    return x


def fx_spin_collect_item(rng, sr):
    # A short fanfare: triplet pickup into a held major chord.
    x = zeros(samples(1.2, sr))
    brass = [(1, 1.0, 0.5), (2, 0.5, 0.35), (3, 0.3, 0.25), (4, 0.12, 0.18), (5, 0.05, 0.12)]
    for i, nm in enumerate(["G4", "G4", "G4"]):
        mix_into(x, partials_tone(hz(nm), 0.1, sr, brass, 0.008, 0.03), samples(0.09 * i, sr), 0.4)
    at = samples(0.27, sr)
    for nm, g in (("C5", 0.45), ("E5", 0.35), ("G5", 0.35)):
        mix_into(x, partials_tone(hz(nm), 0.75, sr, brass, 0.012, 0.2), at, g)
    mix_into(x, bell(hz("C6"), 0.8, sr, 0.3), at, 0.4)
    x = add(x, sparkle(sr, rng, 1.0, 7, ["C7", "E7", "G7"], 0.12, 0.06))
    return with_room(x, sr, 0.8, 0.7, 0.5)


def fx_room_popup(rng, sr):
    x = zeros(samples(0.5, sr))
    w = filtered_noise(0.22, sr, rng, lambda t: 800 * (4 ** min(t / 0.2, 1)), 1.2, "band")
    mix_into(x, mul(w, env_bump(len(w), 0.6)), 0, 0.25)
    mix_into(x, bell(hz("C5"), 0.35, sr, 0.15), samples(0.12, sr), 0.45)
    mix_into(x, bell(hz("G5"), 0.35, sr, 0.15), samples(0.15, sr), 0.4)
    mix_into(x, bell(hz("E6"), 0.3, sr, 0.12), samples(0.18, sr), 0.25)
    return x


def fx_page_turn(rng, sr):
    # Paper: high band of noise, quick rise and a fluttering fall.
    n = samples(0.28, sr)
    w = svf(noise(n, rng), sr, lambda t: 2500 + 3000 * math.sin(math.pi * min(t / 0.28, 1)), 0.9, "band")
    flutter = [0.75 + 0.25 * math.sin(TAU * 37 * i / sr) for i in range(n)]
    return mul(mul(w, flutter), env_bump(n, 0.3, 0.9))


def fx_win_popup(rng, sr):
    x = zeros(samples(0.66, sr))
    mix_into(x, bell(hz("G5"), 0.3, sr, 0.12), 0, 0.5)
    mix_into(x, bell(hz("C6"), 0.5, sr, 0.2), samples(0.09, sr), 0.55)
    mix_into(x, bell(hz("E6"), 0.45, sr, 0.18), samples(0.18, sr), 0.4)
    return x


# ==========================================================================
# Level effects


def fx_level_win(rng, sr):
    x = zeros(samples(1.05, sr))
    for i, nm in enumerate(["G4", "C5", "E5", "G5"]):
        mix_into(x, mallet(hz(nm), 0.3, sr, 0.15), samples(0.07 * i, sr), 0.5)
    at = samples(0.3, sr)
    mix_into(x, mallet(hz("C6"), 0.7, sr, 0.3), at, 0.6)
    for nm, g in (("C5", 0.25), ("E5", 0.22), ("G5", 0.22)):
        mix_into(x, pluck(hz(nm), 0.7, sr, 0.35), at, g)
    x = add(x, sparkle(sr, rng, 0.9, 6, ["E7", "G7", "C8"], 0.1, 0.05))
    return with_room(x, sr, 0.7, 0.6, 0.4)


def vowel(freq_at, seconds, sr, formants=((750, 1.0), (1150, 0.5)), vibrato=None):
    """A voice-like "aah": harmonics weighted by closeness to the formants,
    weights fixed from the starting pitch (the glides here are short)."""
    f0 = freq_at(0)
    harm = []
    for h in range(1, 12):
        f = f0 * h
        w = sum(a / (1 + ((f - fc) / 250) ** 2) for fc, a in formants) + (0.6 if h == 1 else 0)
        harm.append((h, w / h ** 0.5))
    return sweep_tone(seconds, sr, freq_at, tuple(harm), vibrato)


def fx_level_lose(rng, sr):
    # A gentle "aww": a voice-like tone sliding down E4 -> A3.
    seconds = 1.05
    f = lambda t: hz("E4") * math.exp(math.log(hz("A3") / hz("E4")) * min(max(t - 0.12, 0) / 0.6, 1))
    v = vowel(f, seconds, sr, vibrato=(5.5, 0.012))
    v = mul(v, env_ar(len(v), sr, 0.06, 0.35))
    v = onepole_low(v, sr, 2500)
    return with_room(v, sr, 0.8, 0.6, 0.4)


def fx_correct(rng, sr):
    x = zeros(samples(0.55, sr))
    mix_into(x, bell(hz("C6"), 0.25, sr, 0.1), 0, 0.55)
    mix_into(x, bell(hz("E6"), 0.45, sr, 0.2), samples(0.08, sr), 0.6)
    mix_into(x, bell(hz("G7"), 0.3, sr, 0.08), samples(0.1, sr), 0.08)
    return x


def fx_drag_lose(rng, sr):
    # "Uh-oh": two soft buzzy notes stepping down, with a slow tremolo rather
    # than a hard buzz.
    x = zeros(samples(0.5, sr))
    buzz = ((1, 1.0), (3, 0.3), (5, 0.12), (7, 0.05))
    for at, nm, dur in ((0.0, "E4", 0.16), (0.19, "C4", 0.28)):
        t = sweep_tone(dur, sr, lambda _t, f=hz(nm): f, buzz)
        trem = [0.8 + 0.2 * math.sin(TAU * 22 * i / sr) for i in range(len(t))]
        t = mul(mul(t, trem), env_ar(len(t), sr, 0.01, 0.06))
        mix_into(x, onepole_low(t, sr, 1800), samples(at, sr), 0.6)
    return x


def fx_tap(rng, sr):
    x = zeros(samples(0.12, sr))
    mix_into(x, wood(hz("A5"), 0.1, sr, 0.025), 0, 0.7)
    click = filtered_noise(0.015, sr, rng, 3000, 0.8)
    mix_into(x, mul(click, env_perc(len(click), sr, 0.0005, 0.003)), 0, 0.15)
    return x


def fx_tap_win(rng, sr):
    x = zeros(samples(0.65, sr))
    mix_into(x, fx_button_click(rng, sr), 0, 0.6)
    mix_into(x, bell(hz("E6"), 0.5, sr, 0.2), samples(0.04, sr), 0.5)
    mix_into(x, bell(hz("C7"), 0.5, sr, 0.16), samples(0.09, sr), 0.35)
    return x


def fx_tap_lose(rng, sr):
    # A comic boing: the spring is plucked upwards, then wobbles as it
    # settles a little lower.
    seconds = 0.6
    rise = glide(hz("C4"), hz("G4"), 0.06)
    settle = glide(hz("G4"), hz("E4"), seconds)
    f = lambda t: (rise(t) if t < 0.06 else settle(t)) * (1 + 0.14 * math.exp(-t * 3.5) * math.sin(TAU * 13 * t))
    t = sweep_tone(seconds, sr, f, ((1, 1.0), (2, 0.4), (3, 0.18), (4, 0.08)))
    return mul(t, env_perc(len(t), sr, 0.004, 0.25, 0.05))


def whoosh(rng, sr, seconds, f0, f1, f2, peak=0.5, q=1.0):
    n = samples(seconds, sr)

    def cut(t):
        u = t / seconds
        return f0 + (f1 - f0) * (u / peak) if u < peak else f1 + (f2 - f1) * ((u - peak) / (1 - peak))
    w = svf(noise(n, rng), sr, cut, q, "band")
    return mul(w, env_bump(n, peak, 1.0))


def fx_wipe(rng, sr):
    return whoosh(rng, sr, 0.38, 500, 2800, 1200, 0.45, 1.1)


def scrub(rng, sr, seconds, strokes_per_second, centre=4000, q=1.2):
    n = samples(seconds, sr)
    w = svf(noise(n, rng), sr, lambda t: centre * (1 + 0.25 * math.sin(TAU * strokes_per_second * t)), q, "band")
    # Each stroke swells and fades; the dip between strokes is not silent.
    e = [0.25 + 0.75 * abs(math.sin(math.pi * strokes_per_second * i / sr)) ** 1.5 for i in range(n)]
    return mul(w, e)


def fx_wipe_target(rng, sr):
    x = zeros(samples(0.85, sr))
    s = scrub(rng, sr, 0.36, 8.0, 3500)
    mix_into(x, mul(s, env_ar(len(s), sr, 0.02, 0.08)), 0, 0.45)
    for i, nm in enumerate(["G6", "C7", "E7"]):
        mix_into(x, bell(hz(nm), 0.4, sr, 0.12), samples(0.34 + 0.06 * i, sr), 0.4)
    x = add(x, sparkle(sr, rng, 0.5, 6, ["G7", "C8", "E7"], 0.12, 0.04))
    return x


def fx_zoom_in(rng, sr):
    t = sweep_tone(0.4, sr, glide(hz("C5"), hz("C7"), 0.36), SOFT, vibrato=(14, 0.01))
    return mul(t, env_ar(len(t), sr, 0.03, 0.12))


def fx_zoom_out(rng, sr):
    t = sweep_tone(0.4, sr, glide(hz("C7"), hz("C5"), 0.36), SOFT, vibrato=(14, 0.01))
    return mul(t, env_ar(len(t), sr, 0.03, 0.12))


def chirp(sr, f0, f1, seconds):
    t = sweep_tone(seconds, sr, glide(f0, f1, seconds * 0.8), ((1, 1.0), (2, 0.08)), vibrato=(30, 0.015))
    return mul(t, env_bump(len(t), 0.3, 0.8))


def fx_pet_happy(rng, sr):
    x = zeros(samples(0.38, sr))
    mix_into(x, chirp(sr, hz("E6"), hz("C7"), 0.08), 0, 0.55)
    mix_into(x, chirp(sr, hz("G6"), hz("E7"), 0.1), samples(0.12, sr), 0.6)
    mix_into(x, chirp(sr, hz("C7"), hz("G6"), 0.1), samples(0.24, sr), 0.35)
    return x


def fx_pet_sad(rng, sr):
    # A soft whimper: a small rise, then a wavering slide down.
    seconds = 0.8

    def f(t):
        if t < 0.12:
            return hz("A5") * (1 + 0.06 * math.sin(math.pi * t / 0.24))
        return hz("A5") * math.exp(math.log(hz("D5") / hz("A5")) * min((t - 0.12) / 0.6, 1))
    t = sweep_tone(seconds, sr, f, ((1, 1.0), (2, 0.12)), vibrato=(7, 0.02))
    t = mul(t, env_ar(len(t), sr, 0.04, 0.3))
    return onepole_low(t, sr, 2200)


def loop_noise(n, rng, sr, cutoff, q, mode="band"):
    """Filtered noise that wraps seamlessly: the filter runs over two turns and
    the second turn is kept, so its state at the start equals that at the end."""
    raw = noise(n, rng)
    return svf(raw + raw, sr, cutoff if not callable(cutoff) else (lambda t: cutoff(t % (n / sr))), q, mode)[n:]


def fx_snore(rng, sr):
    # Two seconds, seamless: a rattling inhale, then a soft airy exhale with a
    # little whistle falling G6 -> C6.
    n = samples(2.0, sr)
    x = zeros(n)
    # Inhale: low pulses (the rattle) through a dark band of noise.
    inhale_n = samples(0.95, sr)
    pulses = [0.0] * inhale_n
    ph = 0.0
    for i in range(inhale_n):
        t = i / sr
        ph += TAU * (38 + 10 * t) / sr
        pulses[i] = max(0.0, math.sin(ph)) ** 3
    rattle = svf(noise(inhale_n, rng), sr, lambda t: 350 + 250 * t, 1.5, "band")
    rattle = svf(mul(mul(rattle, pulses), env_bump(inhale_n, 0.7, 0.8)), sr, 900, 0.7, "low")
    hum = sweep_tone(0.95, sr, lambda t: hz("C3") * (1 + 0.05 * t), ((1, 1.0), (2, 0.5), (3, 0.25)))
    hum = mul(mul(hum, [0.5 + 0.5 * p for p in pulses]), env_bump(inhale_n, 0.7, 0.8))
    mix_into(x, rattle, samples(0.05, sr), 1.0, wrap=True)
    mix_into(x, hum, samples(0.05, sr), 0.12, wrap=True)
    # Exhale.
    ex = svf(filtered_noise(0.85, sr, rng, lambda t: 1300 - 500 * t, 0.7, "low"), sr, 300, 0.7, "high")
    ex = mul(ex, env_bump(len(ex), 0.25, 1.0))
    mix_into(x, ex, samples(1.05, sr), 0.35, wrap=True)
    wh = sweep_tone(0.6, sr, glide(hz("G6"), hz("C6"), 0.55), ((1, 1.0),))
    wh = mul(wh, env_bump(len(wh), 0.3, 1.0))
    mix_into(x, wh, samples(1.15, sr), 0.08, wrap=True)
    return x


def fx_brush(rng, sr):
    # One second, seamless: four brush strokes back and forth.
    n = samples(1.0, sr)
    w = loop_noise(n, rng, sr, lambda t: 3600 * (1 + 0.2 * math.sin(TAU * 4 * t)), 1.2)
    e = [0.2 + 0.8 * abs(math.sin(math.pi * 4 * i / sr)) ** 1.2 for i in range(n)]
    return mul(w, e)


def fx_splash(rng, sr):
    seconds = 0.75
    x = zeros(samples(seconds, sr))
    body = filtered_noise(0.6, sr, rng, lambda t: 3500 * math.exp(-t * 4) + 300, 0.7, "low")
    mix_into(x, mul(body, env_perc(len(body), sr, 0.006, 0.12)), 0, 0.8)
    spray = filtered_noise(0.4, sr, rng, 5000, 0.9, "band")
    mix_into(x, mul(spray, env_perc(len(spray), sr, 0.004, 0.08)), 0, 0.3)
    # Bubbles: quick upward blips on pentatonic pitches.
    for _ in range(12):
        f0 = hz(rng.choice(["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]))
        d = rng.uniform(0.025, 0.05)
        b = sweep_tone(d, sr, glide(f0, f0 * 1.6, d), ((1, 1.0),))
        b = mul(b, env_perc(len(b), sr, 0.002, d / 2.5))
        mix_into(x, b, samples(rng.uniform(0.04, 0.55), sr), 0.2 * rng.uniform(0.5, 1))
    return x


def fx_eat(rng, sr):
    # Three bites: a crunchy grain burst over a low, closed-mouth thump.
    x = zeros(samples(0.6, sr))
    for k, at in enumerate((0.0, 0.19, 0.38)):
        dur = 0.09
        n = samples(dur, sr)
        grains = [rng.uniform(-1, 1) * (1.0 if rng.random() < 0.25 else 0.2) for _ in range(n)]
        crunch = svf(svf(grains, sr, 1300 - 150 * k, 0.9, "band"), sr, 2600, 0.7, "low")
        crunch = mul(crunch, env_perc(n, sr, 0.003, 0.03))
        thump = partials_tone(hz("G3") * (1 - 0.05 * k), 0.1, sr, [(1, 1, 0.03), (2, 0.3, 0.02)], 0.003, 0.02)
        mix_into(x, crunch, samples(at, sr), 0.6 * (1 - 0.15 * k))
        mix_into(x, thump, samples(at, sr), 0.35)
    return x


def fx_music_note(rng, sr):
    # A little music-box tune, ending home on C.
    tune = [("C5", 0.2), ("E5", 0.2), ("G5", 0.2), ("E5", 0.2), ("F5", 0.2), ("A5", 0.2), ("G5", 0.4), ("C6", 0.7)]
    x = zeros(samples(2.5, sr))
    t = 0.0
    for nm, d in tune:
        mix_into(x, bell(hz(nm), 0.9, sr, 0.35), samples(t, sr), 0.5)
        t += d
    for nm in ("C4", "G4"):
        mix_into(x, pluck(hz(nm), 1.0, sr, 0.5), samples(t - 0.7, sr), 0.2)
    return with_room(x, sr, 0.8, 0.7, 0.5)


# ==========================================================================
# Music


CHORDS = {
    # name: (bass root, chord tones in a mid voicing); all within C major
    "C": ("C3", ["C4", "E4", "G4"]),
    "Dm": ("D3", ["D4", "F4", "A4"]),
    "Em": ("E3", ["E4", "G4", "B4"]),
    "F": ("F2", ["F4", "A4", "C5"]),
    "G": ("G2", ["D4", "G4", "B4"]),
    "Am": ("A2", ["C4", "E4", "A4"]),
    "Am7": ("A2", ["C4", "E4", "G4", "A4"]),
    "Fmaj7": ("F2", ["E4", "F4", "A4", "C5"]),
    "Cmaj7": ("C3", ["E4", "G4", "B4", "C5"]),
    "G6": ("G2", ["D4", "E4", "G4", "B4"]),
}


class Song:
    """One loop being arranged. Positions are in beats from the loop start;
    every note is mixed with wrap-around, so a tail that rings past the loop
    end is heard at the start, as it is when the loop repeats."""

    def __init__(self, bpm, beats_per_bar, bars, sr=SR_MUSIC, swing=0.0):
        self.bpm = bpm
        self.bpb = beats_per_bar
        self.bars = bars
        self.sr = sr
        self.swing = swing
        self.n = loop_samples(bpm, beats_per_bar, bars, sr)
        self.dry = zeros(self.n)
        self.send = zeros(self.n)
        self.cache = {}

    def at(self, beat):
        if self.swing:
            whole = math.floor(beat)
            frac = beat - whole
            mid = 0.5 + self.swing / 2
            frac = frac / 0.5 * mid if frac < 0.5 else mid + (frac - 0.5) / 0.5 * (1 - mid)
            beat = whole + frac
        return int(round(beat * 60.0 / self.bpm * self.sr))

    def seconds(self, beats):
        return beats * 60.0 / self.bpm

    def play(self, make, key, beat, gain, send=0.0):
        if key not in self.cache:
            self.cache[key] = make()
        s = self.cache[key]
        at = self.at(beat)
        mix_into(self.dry, s, at, gain, wrap=True)
        if send:
            mix_into(self.send, s, at, gain * send, wrap=True)

    def render(self, room=1.0, feedback=0.8, wet=0.5):
        out = add(self.dry, scale(reverb(self.send, self.sr, room, feedback, loop=True), wet))
        return finish_loop(out)


def loop_samples(bpm, beats_per_bar, bars, sr=SR_MUSIC):
    return int(round(bars * beats_per_bar * 60.0 / bpm * sr))


def melody(text, step):
    """Parses a melody on a grid: each token is one step of `step` beats; a
    note name starts a note, "-" holds it, "." is a rest, "|" is ignored.
    Returns (beat, note name, length in beats)."""
    out = []
    pos = 0.0
    for tok in text.replace("|", " ").split():
        if tok == "-":
            if out:
                b, nm, ln = out[-1]
                out[-1] = (b, nm, ln + step)
        elif tok != ".":
            out.append((pos, tok, step))
        pos += step
    return out


# Instruments for the loops (note name, length in seconds) -> samples.

def m_bass(sr, nm, seconds):
    return partials_tone(hz(nm), seconds, sr, [(1, 1.0, 0.5), (2, 0.45, 0.3), (3, 0.2, 0.18), (4, 0.08, 0.1)],
                         attack=0.006, release=0.04)


def m_pad(sr, nm, seconds):
    f = hz(nm)
    n = samples(seconds, sr)
    w1, w2, w3 = TAU * f * 0.997 / sr, TAU * f * 1.003 / sr, TAU * 2 * f / sr
    x = [math.sin(w1 * i) + math.sin(w2 * i) + 0.25 * math.sin(w3 * i) for i in range(n)]
    return mul(x, env_ar(n, sr, min(0.25, seconds * 0.3), min(0.35, seconds * 0.4)))


def m_lead(sr, nm, seconds):
    f = hz(nm)
    t = sweep_tone(seconds, sr, lambda _t: f, SOFT, vibrato=(5.0, 0.004))
    return mul(t, env_ar(len(t), sr, 0.025, min(0.08, seconds * 0.3)))


def kick(sr):
    t = sweep_tone(0.28, sr, lambda u: 45 + 75 * math.exp(-u * 30), ((1, 1.0),))
    return mul(t, env_perc(len(t), sr, 0.002, 0.09, 0.03))


def hat(sr, rng, decay=0.018):
    h = svf(noise(samples(0.07, sr), rng), sr, 8000, 0.7, "high")
    return mul(h, env_perc(len(h), sr, 0.001, decay))


def shaker(sr, rng):
    s = svf(noise(samples(0.09, sr), rng), sr, 6000, 1.2, "band")
    return mul(s, env_bump(len(s), 0.3, 1.0))


def clap(sr, rng):
    c = svf(noise(samples(0.16, sr), rng), sr, 1600, 1.0, "band")
    e = env_perc(len(c), sr, 0.002, 0.05)
    body = partials_tone(hz("G3"), 0.16, sr, [(1, 1.0, 0.04)], 0.002, 0.02)
    return add(mul(c, e), scale(body, 0.4))


def bass_line(song, chords, pattern, gain=0.55):
    """Plays the same bass figure in every bar over that bar's chord root.
    pattern: (beat in the bar, semitones above the root, length in beats)."""
    sr = song.sr
    for bar, ch in enumerate(chords):
        root, _ = CHORDS[ch]
        for beat, semis, ln in pattern:
            nm = _name(note(root) + semis)
            secs = song.seconds(ln)
            song.play(lambda nm=nm, secs=secs: m_bass(sr, nm, secs), ("bass", nm, round(secs, 4)),
                      bar * song.bpb + beat, gain)


_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def _name(m):
    return "%s%d" % (_NAMES[m % 12], m // 12 - 1)


def play_melody(song, text, step, inst, gain, send=0.35, key="mel", decay=None):
    """Plays a grid melody (see `melody`) on one of the melodic voices; short
    struck notes still ring for their natural length."""
    sr = song.sr
    for beat, nm, ln in melody(text, step):
        secs = song.seconds(ln)
        if inst == "lead":
            make = lambda nm=nm, secs=secs: m_lead(sr, nm, secs)
        elif inst == "bell":
            make = lambda nm=nm, secs=secs: bell(hz(nm), max(secs, 0.5), sr, decay or 0.3)
        elif inst == "mallet":
            make = lambda nm=nm, secs=secs: mallet(hz(nm), max(secs, 0.35), sr, decay or 0.2)
        else:
            make = lambda nm=nm, secs=secs: pluck(hz(nm), max(secs, 0.4), sr, decay or 0.3)
        song.play(make, (key, inst, nm, round(secs, 4)), beat, gain, send)


# The loops. Each is (bpm, beats per bar, bars) plus an arrangement; the
# length is an exact number of bars so the loop point falls on a downbeat,
# and the tempos are chosen so that a bar is a whole number of samples.

MUSIC = {
    "gameplay_1": (120, 4, 8),
    "gameplay_2": (100, 4, 8),
    "main_menu_1": (90, 3, 8),
    "select_level_1": (80, 4, 4),
    "shop_1": (160, 4, 8),
}


def music_gameplay_1(rng, sr):
    # Bright and bouncy: oom-pah bass, off-beat plucked chords, a mallet tune.
    song = Song(*MUSIC["gameplay_1"], sr=sr)
    chords = ["C", "G", "Am", "F", "C", "G", "F", "G"]
    bass_line(song, chords, [(0, 0, 0.45), (1, 7, 0.45), (2, 12, 0.45), (3, 7, 0.45)], 0.42)
    for bar, ch in enumerate(chords):
        _, tones = CHORDS[ch]
        for off in (0.5, 1.5, 2.5, 3.5):
            for nm in tones:
                song.play(lambda nm=nm: pluck(hz(nm), 0.3, sr, 0.12, 0.7), ("stab", nm), bar * 4 + off, 0.2, 0.2)
    tune = ("E5 . G5 . C6 - G5 . | D5 . G5 D5 B5 - G5 . | C5 . E5 C5 A5 - G5 E5 | F5 . A5 . C6 - A5 . |"
            "E5 . G5 E5 C6 - E6 . | D6 . B5 . G5 - B5 . | C6 . A5 F5 A5 - C6 . | D6 - B5 . G5 . D5 .")
    play_melody(song, tune, 0.5, "mallet", 0.55, 0.4, decay=0.25)
    k, c = kick(sr), clap(sr, rng)
    hats = [hat(sr, rng) for _ in range(4)]
    for b in range(song.bars * 4):
        if b % 2 == 0:
            song.play(lambda: k, "kick", b, 0.55)
        else:
            song.play(lambda: c, "clap", b, 0.22, 0.3)
        for h in range(2):
            song.play(lambda h=h, b=b: hats[(b * 2 + h) % 4], ("hat", (b * 2 + h) % 4), b + 0.5 * h,
                      0.06 if h == 0 else 0.1)
    return song.render(0.9, 0.78, 0.5)


def music_gameplay_2(rng, sr):
    # Swung and light: a boogie bass, backbeat chord chops, a glockenspiel
    # tune with off-beat entries, shaker and rim.
    song = Song(*MUSIC["gameplay_2"], sr=sr, swing=0.32)
    chords = ["F", "G", "Em", "Am", "Dm", "G", "C", "C"]
    sixths = {"F": (4, 7, 9), "G": (4, 7, 9), "Em": (3, 7, 8), "Am": (3, 7, 8), "Dm": (3, 7, 9), "C": (4, 7, 9)}
    for bar, ch in enumerate(chords):
        root, tones = CHORDS[ch]
        third, fifth, sixth = sixths[ch]
        for beat, semis in ((0, 0), (1, third), (2, fifth), (3, sixth)):
            nm = _name(note(root) + 12 + semis if note(root) < note("C3") else note(root) + semis)
            secs = song.seconds(0.55)
            song.play(lambda nm=nm, secs=secs: m_bass(sr, nm, secs), ("bass", nm), bar * 4 + beat, 0.42)
        for off in (1, 3):
            for nm in tones:
                song.play(lambda nm=nm: pluck(hz(nm), 0.35, sr, 0.1, 0.8), ("chop", nm), bar * 4 + off, 0.2, 0.25)
        # Soft pad under everything, for body.
        for nm in tones:
            secs = song.seconds(4)
            song.play(lambda nm=nm, secs=secs: m_pad(sr, nm, secs), ("pad", nm), bar * 4, 0.03, 0.5)
    tune = (". A5 C6 . A5 . F5 G5 | . B5 D6 . B5 . G5 A5 | . G5 B5 . E6 - D6 B5 | C6 - A5 - E5 - . . |"
            ". F5 A5 . D6 . C6 A5 | . G5 B5 . D6 . B5 G5 | E5 G5 C6 - . E6 D6 C6 | C6 - - - G5 . E5 G5")
    play_melody(song, tune, 0.5, "bell", 0.4, 0.45, decay=0.22)
    k = kick(sr)
    rim = wood(hz("E6"), 0.06, sr, 0.012)
    shakers = [shaker(sr, rng) for _ in range(3)]
    for bar in range(song.bars):
        for beat in (0, 2.5):
            song.play(lambda: k, "kick", bar * 4 + beat, 0.5 if beat == 0 else 0.32)
        for beat in (1, 3):
            song.play(lambda: rim, "rim", bar * 4 + beat, 0.2, 0.3)
        for e in range(8):
            song.play(lambda e=e: shakers[e % 3], ("sh", e % 3), bar * 4 + e * 0.5, 0.1 if e % 2 else 0.06)
    return song.render(1.0, 0.8, 0.5)


def music_main_menu_1(rng, sr):
    # Warm waltz: a pad, a harp arpeggio, a singing lead, very little drum.
    song = Song(*MUSIC["main_menu_1"], sr=sr)
    chords = ["C", "Am", "F", "G", "C", "Em", "F", "G"]
    for bar, ch in enumerate(chords):
        root, tones = CHORDS[ch]
        secs = song.seconds(3)
        song.play(lambda root=root, secs=secs: m_bass(sr, root, secs), ("bass", root), bar * 3, 0.5)
        for nm in tones:
            song.play(lambda nm=nm, secs=secs: m_pad(sr, nm, secs + 0.3), ("pad", nm), bar * 3, 0.07, 0.5)
        # Harp: up and down the chord an octave higher, in eighths.
        r = note(tones[0])
        arp = [tones[0], tones[1], tones[2], _name(r + 12), tones[2], tones[1]]
        for i, nm in enumerate(arp):
            song.play(lambda nm=nm: pluck(hz(nm) * 2, 0.6, sr, 0.3, 0.5), ("harp", nm), bar * 3 + i * 0.5, 0.1, 0.4)
    tune = "E5 - G5 | A5 - E5 | F5 - A5 | G5 - - | E5 - G5 | B5 - G5 | A5 - C6 | D6 B5 G5"
    play_melody(song, tune, 1.0, "lead", 0.3, 0.5)
    k = kick(sr)
    sh = shaker(sr, rng)
    for bar in range(song.bars):
        song.play(lambda: k, "kick", bar * 3, 0.35)
        for beat in (1, 2):
            song.play(lambda: sh, "sh", bar * 3 + beat, 0.05)
    return song.render(1.2, 0.82, 0.6)


def music_select_level_1(rng, sr):
    # Calm: slow pad, a quiet bell arpeggio, a sparse lead, soft hats.
    song = Song(*MUSIC["select_level_1"], sr=sr)
    chords = ["Am7", "Fmaj7", "Cmaj7", "G6"]
    for bar, ch in enumerate(chords):
        root, tones = CHORDS[ch]
        secs = song.seconds(4)
        song.play(lambda root=root, secs=secs: m_bass(sr, root, secs), ("bass", root), bar * 4, 0.45)
        for nm in tones:
            song.play(lambda nm=nm, secs=secs: m_pad(sr, nm, secs + 0.4), ("pad", nm), bar * 4, 0.06, 0.6)
        order = [0, 1, 2, 3, 2, 1, 2, 3]
        for i, idx in enumerate(order):
            nm = _name(note(tones[idx]) + 12)
            song.play(lambda nm=nm: bell(hz(nm), 0.8, sr, 0.3), ("arp", nm), bar * 4 + i * 0.5, 0.12, 0.6)
    tune = "A5 - G5 E5 | C6 - - A5 | G5 - E5 G5 | D6 - B5 -"
    play_melody(song, tune, 1.0, "lead", 0.25, 0.6)
    hats = [hat(sr, rng, 0.012) for _ in range(2)]
    k = kick(sr)
    for bar in range(song.bars):
        song.play(lambda: k, "kick", bar * 4, 0.3)
        for beat in range(4):
            song.play(lambda beat=beat: hats[beat % 2], ("hat", beat % 2), bar * 4 + beat + 0.5, 0.05)
    return song.render(1.3, 0.84, 0.7)


def music_shop_1(rng, sr):
    # Playful: quick oom-pah, pizzicato chords, a skipping mallet tune and
    # wood-block accents.
    song = Song(*MUSIC["shop_1"], sr=sr)
    chords = ["C", "Am", "Dm", "G", "C", "Am", "F", "G"]
    for bar, ch in enumerate(chords):
        root, tones = CHORDS[ch]
        for beat, semis in ((0, 0), (2, 7)):
            nm = _name(note(root) + semis)
            secs = song.seconds(0.8)
            song.play(lambda nm=nm, secs=secs: m_bass(sr, nm, secs), ("bass", nm), bar * 4 + beat, 0.42)
        for beat in (1, 3):
            for nm in tones:
                song.play(lambda nm=nm: pluck(hz(nm), 0.25, sr, 0.07, 0.9), ("pizz", nm), bar * 4 + beat, 0.2, 0.2)
    tune = ("C6 . G5 E5 G5 . C6 . | A5 . E5 C5 E5 . A5 . | F5 . A5 . D6 . A5 F5 | G5 . B5 . D6 - . . |"
            "E6 . C6 G5 C6 . E6 . | C6 . A5 E5 A5 . C6 . | A5 . F5 . C6 . A5 . | D6 . B5 . G5 A5 B5 .")
    play_melody(song, tune, 0.5, "mallet", 0.5, 0.3, decay=0.15)
    k = kick(sr)
    blocks = (wood(hz("G5"), 0.06, sr, 0.015), wood(hz("C6"), 0.06, sr, 0.015))
    hats = [hat(sr, rng) for _ in range(2)]
    for bar in range(song.bars):
        for beat in (0, 2):
            song.play(lambda: k, "kick", bar * 4 + beat, 0.45)
        for i, beat in enumerate((1.5, 3.5) if bar % 2 == 0 else (1.5, 3.0, 3.5)):
            song.play(lambda i=i: blocks[i % 2], ("block", i % 2), bar * 4 + beat, 0.16, 0.2)
        for e in range(8):
            song.play(lambda e=e: hats[e % 2], ("hat", e % 2), bar * 4 + e * 0.5, 0.05 if e % 2 == 0 else 0.08)
    return song.render(0.8, 0.75, 0.4)


# ==========================================================================
# The clip table: (folder under assets/, name, maker, sample rate, size
# budget in KiB, loop length in samples or None). tools/check_sounds.py reads
# it to know what must exist.

def _loop(name):
    return loop_samples(*MUSIC[name], SR_MUSIC)


CLIPS = [
    ("Sounds", "button_click", fx_button_click, SR_FX, 12, None),
    ("Sounds", "settings_button", fx_settings_button, SR_FX, 12, None),
    ("Sounds", "win_final_popup", fx_win_final_popup, SR_FX, 40, None),
    ("Sounds", "daily_collect", fx_daily_collect, SR_FX, 30, None),
    ("Sounds", "drag_item", fx_drag_item, SR_FX, 12, None),
    ("Sounds", "shop_select_item", fx_shop_select_item, SR_FX, 15, None),
    ("Sounds", "shop_gift_show", fx_shop_gift_show, SR_FX, 40, None),
    ("Sounds", "shop_popup", fx_shop_popup, SR_FX, 15, None),
    ("Sounds", "shop_coin", fx_shop_coin, SR_FX, 25, None),
    ("Sounds", "spin_start", fx_spin_start, SR_FX, 25, None),
    ("Sounds", "spin_fx", fx_spin_fx, SR_FX, 30, None),
    ("Sounds", "spin_collect_item", fx_spin_collect_item, SR_FX, 40, None),
    ("Sounds", "room_popup", fx_room_popup, SR_FX, 20, None),
    ("Sounds", "page_turn", fx_page_turn, SR_FX, 15, None),
    ("Sounds", "win_popup", fx_win_popup, SR_FX, 25, None),
    ("Sounds/level", "level_win", fx_level_win, SR_FX, 40, None),
    ("Sounds/level", "level_lose", fx_level_lose, SR_FX, 40, None),
    ("Sounds/level", "correct", fx_correct, SR_FX, 25, None),
    ("Sounds/level", "drag_lose", fx_drag_lose, SR_FX, 20, None),
    ("Sounds/level", "tap", fx_tap, SR_FX, 12, None),
    ("Sounds/level", "tap_win", fx_tap_win, SR_FX, 25, None),
    ("Sounds/level", "tap_lose", fx_tap_lose, SR_FX, 25, None),
    ("Sounds/level", "wipe", fx_wipe, SR_FX, 20, None),
    ("Sounds/level", "wipe_target", fx_wipe_target, SR_FX, 30, None),
    ("Sounds/level", "zoom_in", fx_zoom_in, SR_FX, 20, None),
    ("Sounds/level", "zoom_out", fx_zoom_out, SR_FX, 20, None),
    ("Sounds/level", "pet_happy", fx_pet_happy, SR_FX, 20, None),
    ("Sounds/level", "pet_sad", fx_pet_sad, SR_FX, 30, None),
    ("Sounds/level", "snore", fx_snore, SR_FX, 50, samples(2.0, SR_FX)),
    ("Sounds/level", "brush", fx_brush, SR_FX, 40, samples(1.0, SR_FX)),
    ("Sounds/level", "splash", fx_splash, SR_FX, 35, None),
    ("Sounds/level", "eat", fx_eat, SR_FX, 25, None),
    ("Sounds/level", "music_note", fx_music_note, SR_FX, 50, None),
    ("Music", "gameplay_1", music_gameplay_1, SR_MUSIC, 300, _loop("gameplay_1")),
    ("Music", "gameplay_2", music_gameplay_2, SR_MUSIC, 300, _loop("gameplay_2")),
    ("Music", "main_menu_1", music_main_menu_1, SR_MUSIC, 300, _loop("main_menu_1")),
    ("Music", "select_level_1", music_select_level_1, SR_MUSIC, 250, _loop("select_level_1")),
    ("Music", "shop_1", music_shop_1, SR_MUSIC, 250, _loop("shop_1")),
]

# The whole generated set stays small enough to ship in the app package.
TOTAL_BUDGET_KIB = 1800


def render(clip):
    """Renders one clip to WAV bytes. Loops come out at their exact length and
    get no fades; one-shots get rounded edges."""
    folder, name, maker, sr, _budget, loop_len = clip
    rng = random.Random("tapstory-sound-" + name)
    x = maker(rng, sr)
    if loop_len is not None:
        if len(x) != loop_len:
            raise RuntimeError("%s: loop is %d samples, expected %d" % (name, len(x), loop_len))
        x = finish_loop(x)
    else:
        x = finish_oneshot(x, sr)
    return wav_bytes(x, sr)


def _render_named(name):
    clip = next(c for c in CLIPS if c[1] == name)
    return name, render(clip)


def encode(oggenc, name, wav_path, target):
    # A fixed stream serial keeps the OGG bytes the same on every run.
    serial = zlib.crc32(name.encode()) & 0x7FFFFFFF
    subprocess.run([oggenc, "-Q", "-q", OGG_QUALITY, "-s", str(serial), "-o", target, wav_path], check=True)


def decoded_peak(ogg_path, tmp):
    """Peak of the decoded OGG (0..1), or None without oggdec."""
    oggdec = shutil.which("oggdec")
    if not oggdec:
        return None
    out = os.path.join(tmp, "decoded.wav")
    subprocess.run([oggdec, "-Q", "-o", out, ogg_path], check=True)
    with wave.open(out, "rb") as w:
        frames = w.readframes(w.getnframes())
    vals = struct.unpack("<%dh" % (len(frames) // 2), frames)
    return max(abs(v) for v in vals) / 32768.0


def scale_wav(data, gain):

    with wave.open(io.BytesIO(data), "rb") as w:
        sr = w.getframerate()
        frames = w.readframes(w.getnframes())
    vals = struct.unpack("<%dh" % (len(frames) // 2), frames)
    return wav_bytes([v * gain / 32767.0 for v in vals], sr)


def main(argv):
    import argparse
    ap = argparse.ArgumentParser(description="Synthesise Tapstory's sounds and music.")
    ap.add_argument("names", nargs="*", help="only these clips (default: all)")
    ap.add_argument("--wav-dir", help="also keep the WAVs in this folder")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="clips rendered in parallel")
    args = ap.parse_args(argv)

    known = {c[1] for c in CLIPS}
    unknown = [n for n in args.names if n not in known]
    if unknown:
        print("gen_sounds: unknown clip(s): %s" % ", ".join(unknown), file=sys.stderr)
        return 2
    chosen = [c for c in CLIPS if not args.names or c[1] in args.names]

    oggenc = shutil.which("oggenc")
    if not oggenc:
        print("gen_sounds: oggenc not found (Debian package vorbis-tools); "
              "writing WAV files instead of OGG. Install vorbis-tools and run again "
              "before committing.", file=sys.stderr)

    names = [c[1] for c in chosen]
    if args.jobs > 1 and len(names) > 1:
        import multiprocessing
        with multiprocessing.Pool(min(args.jobs, len(names))) as pool:
            rendered = dict(pool.map(_render_named, names))
    else:
        rendered = dict(_render_named(n) for n in names)

    if args.wav_dir:
        os.makedirs(args.wav_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for folder, name, _maker, _sr, _budget, _loop_len in chosen:
            out_dir = os.path.join(ASSETS, folder)
            os.makedirs(out_dir, exist_ok=True)
            data = rendered[name]
            if args.wav_dir:
                with open(os.path.join(args.wav_dir, name + ".wav"), "wb") as f:
                    f.write(data)
            if not oggenc:
                target = os.path.join(out_dir, name + ".wav")
                with open(target, "wb") as f:
                    f.write(data)
                print("wrote %s" % os.path.relpath(target, ROOT))
                continue
            wav_path = os.path.join(tmp, name + ".wav")
            with open(wav_path, "wb") as f:
                f.write(data)
            target = os.path.join(out_dir, name + ".ogg")
            encode(oggenc, name, wav_path, target)
            peak = decoded_peak(target, tmp)
            if peak is not None and peak > DECODED_PEAK_LIMIT:
                data = scale_wav(data, PEAK / peak)
                with open(wav_path, "wb") as f:
                    f.write(data)
                encode(oggenc, name, wav_path, target)
                if args.wav_dir:
                    with open(os.path.join(args.wav_dir, name + ".wav"), "wb") as f:
                        f.write(data)
            print("wrote %s (%d bytes)" % (os.path.relpath(target, ROOT), os.path.getsize(target)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
