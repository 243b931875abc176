#!/usr/bin/env python3
"""Plays the whole game headless, as a new player would, and checks the result.

From a fresh data folder the real binary goes through the loading screen into
level 1 and wins every level that exists by its assets/Levels/Level_N.play,
moving on with the win popup's next button. Before winning a level that has a
Level_N.lose.play it loses it once, checks that the level reloads, and starts
it afresh with the HUD's replay button. At the end it checks the furthest
level reached, that every played level is passed, the coins the rules give
(50 for each first win) and that no error line was logged. Where the rules
send the way onward through the room screen, it checks that it opened and
closes it.

    tools/playthrough.py --binary build/release/app/tapstory [--screenshots DIR] [--keep]

Exit status 0 when everything holds; the problems are printed otherwise.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, 'assets', 'Levels')
TOTAL = 50
FIRST_WIN_COINS = 50


def read(path):
    with open(path) as f:
        return f.read()


def script_lines(path):
    return [l for l in read(path).splitlines() if l.strip() and not l.lstrip().startswith('#')]


def levels():
    return [n for n in range(1, TOTAL + 1) if os.path.exists(os.path.join(LEVELS, f'Level_{n}.json'))]


def room_openings(played):
    """The wins after which the way onward leads through the room screen: the
    coins earned since its last opening reach 250 (the first time) or 500, or
    once when level 30 is passed. Nothing buys furniture, so it never stops."""
    openings, earned, first_done, level30_done = set(), 0, False, False
    for n in played:
        earned += FIRST_WIN_COINS
        if n == TOTAL:
            break  # the last level's next goes to the level list
        forced = n + 1 == 31 and not level30_done
        if forced or earned >= (500 if first_done else 250):
            openings.add(n)
            earned, first_done = 0, True
            level30_done = level30_done or forced
    return openings


RATE_LEVELS = (5, 15, 35)


def is_gift_level(n):
    return n >= 3 and (n - 3) % 5 == 0


def build_script(played, screenshots):
    lines = ['wait 7.2', 'state']  # the loading bar, then level 1 under the HUD
    rooms = room_openings(played)
    for n in played:
        lose = os.path.join(LEVELS, f'Level_{n}.lose.play')
        if os.path.exists(lose):
            lines += script_lines(lose) + ['wait 2.5', f'# reloaded {n}', 'state', 'tap @hud.replay', 'wait 1']
        if screenshots:
            lines.append(f'screenshot {os.path.join(screenshots, f"level{n:02}.png")}')
        lines += script_lines(os.path.join(LEVELS, f'Level_{n}.play'))
        lines += ['wait 2', f'# won {n}', 'state']
        if (played.index(n) + 1) % 4 == 0:
            # Every fourth first win fills the anger bar and offers its reward popup;
            # a new player refuses it once its refusal has grown in.
            lines += ['wait 3', 'tap @rewardpopup.nothanks', 'wait 0.3']
        if n in RATE_LEVELS:
            # The rating card follows the first wins of levels 5, 15 and 35; it is closed.
            lines += ['tap @rate.close', 'wait 0.3']
        lines += ['tap @win.next', 'wait 1.2']
        if n in rooms:
            lines += [f'# room screen after {n}', 'state', 'tap @room.close', 'wait 1.2']
        if is_gift_level(n + 1) and n + 1 in played:
            # The gift popup comes up over levels 3, 8, 13 ...; a new player refuses it
            # once its refusal has grown in (3 s after it opened).
            lines += ['wait 3.6', 'tap @giftpopup.loseit', 'wait 0.6']
    lines += ['state', 'prefs', 'log', 'quit']
    return '\n'.join(lines) + '\n'


def run(binary, played, screenshots, keep):
    data = tempfile.mkdtemp(prefix='tapstory-playthrough-')
    try:
        script = build_script(played, screenshots)
        p = subprocess.run([binary, '--headless', '--script', '-', '--data-dir', data, '--seed', '7'],
                           input=script, capture_output=True, text=True, timeout=1800)
        return p.returncode, [json.loads(l) for l in p.stdout.splitlines() if l.startswith('{')], p.stderr
    finally:
        if not keep:
            shutil.rmtree(data, ignore_errors=True)


def check(played, answers):
    problems = []
    rooms = room_openings(played)
    failed = [a for a in answers if not a.get('ok')]
    problems += [f'command failed: {a}' for a in failed[:5]]
    states = [a for a in answers if a.get('cmd') == 'state']
    prefs = next((a for a in answers if a.get('cmd') == 'prefs'), {}).get('values', {})
    logs = next((a for a in answers if a.get('cmd') == 'log'), {}).get('lines', [])
    if not states:
        return problems + ['no state answered']
    first = states.pop(0)
    if first.get('level', {}) is None or first['level'].get('id') != 1 or 'GamePlay' not in first.get('open', []):
        problems.append(f'the first launch did not open level 1 under the HUD: {first}')
    for n in played:
        if os.path.exists(os.path.join(LEVELS, f'Level_{n}.lose.play')):
            s = states.pop(0) if states else {}
            lvl = s.get('level') or {}
            if lvl.get('id') != n or lvl.get('IsLose') or lvl.get('IsWin'):
                problems.append(f'level {n} did not reload after its loss: {s}')
        s = states.pop(0) if states else {}
        lvl = s.get('level') or {}
        if lvl.get('id') != n or not lvl.get('IsWin') or 'WinPopup' not in s.get('open', []):
            problems.append(f'level {n} was not won into the win popup: {s}')
        if n in rooms:
            s = states.pop(0) if states else {}
            if 'RoomPopup' not in s.get('open', []):
                problems.append(f'the room screen did not open on the way on from level {n}: {s}')
    end = states.pop(0) if states else {}
    last = played[-1] if played else 1
    expected_last = min(last + 1, TOTAL)
    if prefs.get('LastLevelKey', {}).get('value') != expected_last:
        problems.append(f'LastLevel is {prefs.get("LastLevelKey")}, not {expected_last}')
    for n in played:
        state = prefs.get(f'LevelStatusKey{n - 1}', {}).get('value')
        if state != 3:
            problems.append(f'level {n} is stored as {state}, not passed')
    coins = FIRST_WIN_COINS * len(played)
    if prefs.get('CoinKey', {}).get('value') != coins:
        problems.append(f'the wallet holds {prefs.get("CoinKey")}, not {coins}')
    if last == TOTAL and 'SelectLevel' not in end.get('open', []):
        problems.append(f'after the last level next did not open the level list: {end}')
    problems += [f'error logged: {l["text"]}' for l in logs if l.get('level') == 'error']
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--binary', required=True)
    ap.add_argument('--screenshots', help='a folder for a screenshot of every level at its start')
    ap.add_argument('--keep', action='store_true', help='keep the data folder')
    args = ap.parse_args()
    played = levels()
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    code, answers, err = run(args.binary, played, args.screenshots, args.keep)
    problems = check(played, answers)
    if code != 0:
        problems.insert(0, f'the game exited with {code}')
    for p in problems:
        print('playthrough:', p)
    print(f'playthrough: {len(played)} levels, {len(answers)} answers, {len(problems)} problems')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
