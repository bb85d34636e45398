#!/usr/bin/env python3
"""Regenerates the garage's shipped data and the game's sounds in assets/.

    tools/generate_assets.py [--assets DIR] [--only plists|sounds]

The property lists are written in the same form the game writes its state file (UTF-8 byte-order mark,
XML declaration, property-list document type, one tab of indentation per level), so a first-start copy
and a later save differ only where a value changed. The sounds are short synthesised clips (sox) and
spoken lines (espeak-ng), 22050 Hz mono 16-bit WAV. Both tools must be installed; the output is
deterministic for a given version of them.
"""
import argparse
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

# --- property lists -----------------------------------------------------------------------------------

HEADER = ('\ufeff<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
          '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
          '<plist version="1.0">\n')


def emit(value, depth, out):
    pad = '\t' * depth
    if isinstance(value, bool):
        out.append(pad + ('<true/>' if value else '<false/>'))
    elif isinstance(value, int):
        out.append(f'{pad}<integer>{value}</integer>')
    elif isinstance(value, float):
        out.append(f'{pad}<real>{value!r}</real>')
    elif isinstance(value, str):
        out.append(f'{pad}<string>{escape(value)}</string>')
    elif isinstance(value, list):
        if not value:
            out.append(pad + '<array/>')
            return
        out.append(pad + '<array>')
        for item in value:
            emit(item, depth + 1, out)
        out.append(pad + '</array>')
    elif isinstance(value, dict):
        if not value:
            out.append(pad + '<dict/>')
            return
        out.append(pad + '<dict>')
        for key, item in value.items():
            out.append(f'{pad}\t<key>{escape(key)}</key>')
            emit(item, depth + 1, out)
        out.append(pad + '</dict>')
    else:
        raise TypeError(f'cannot write {value!r}')


def plist_text(root):
    lines = []
    emit(root, 0, lines)
    return HEADER + '\n'.join(lines) + '\n</plist>\n'


def upgrade(name, key, money, gold, stats):
    return {'name': name, 'uniqueName': key, 'priceMoney': str(money), 'priceGold': str(gold), 'stats': stats}


def car(index, name, price, speed, grip, acceleration, upgrades=None):
    record = {'key': f'vehicle_{index}', 'name': name, 'price': price, 'speed': speed, 'grip': grip,
              'acceleration': acceleration}
    if upgrades:
        record['Upgrades'] = upgrades
    return record


def robot(index, name, price, energy, ammo, fire_rate, speed, upgrades=None):
    record = {'key': f'robot_{index}', 'name': name, 'price': price, 'energy': energy, 'ammo': ammo,
              'fireRate': fire_rate, 'speed': speed}
    if upgrades:
        record['Upgrades'] = upgrades
    return record


def level(name, cost, reward, ai, score, item=None):
    record = {'levelName': name, 'levelCost': str(cost), 'levelReward': reward, 'levelAiNumber': ai,
              'levelScoreRequired': score}
    if item:
        record['levelItemReq'] = item
    return record


def car_upgrades(prefix):
    return {
        'Engine': [upgrade(f'Engine Stage {n}', f'{prefix}_engine_{n}', 400 * n, 2 * n,
                           {'speed': f'+{1.5 * n}', 'acceleration': f'+{n}'}) for n in (1, 2, 3)],
        'Tyres': [upgrade(f'Sport Tyres {n}', f'{prefix}_tyres_{n}', 300 * n, n,
                          {'grip': f'+{2 * n}', 'speed': f'-{0.5 * n}'}) for n in (1, 2)],
    }


STATIC_DATA = {
    'Cars': {'allCars': [
        car(0, 'Patrol Cruiser', 0, 55, 50, 45, car_upgrades('vehicle_0')),
        car(1, 'Interceptor', 1500, 70, 55, 60, car_upgrades('vehicle_1')),
        car(2, 'Riot Van', 3000, 50, 70, 40),
        car(3, 'Street Hawk', 5000, 80, 60, 70),
        car(4, 'Thunder GT', 8000, 88, 72, 82),
        car(5, 'Iron Marshal', 12000, 95, 85, 90),
    ]},
    'Robots': {'allRobots': [
        robot(0, 'Sentinel', 0, 50, 40, 45, 50, {
            'Armor': [upgrade(f'Armor Plating {n}', f'robot_0_armor_{n}', 500 * n, 3 * n,
                              {'energy': f'+{5 * n}', 'speed': f'-{n}'}) for n in (1, 2, 3)],
        }),
        robot(1, 'Enforcer', 2000, 60, 55, 50, 55),
        robot(2, 'Warden', 4000, 75, 60, 55, 45),
        robot(3, 'Titan', 7000, 90, 70, 60, 40),
        robot(4, 'Judge', 10000, 85, 90, 85, 65),
    ]},
    'Levels': {
        '0': {
            '0': level('Downtown', 0, 150, 2, 1000),
            '1': level('Harbour', 500, 250, 3, 1500),
            '2': level('Industrial Park', 1000, 350, 4, 2000),
            '3': level('Old Town', 2000, 500, 5, 2500),
            '4': level('Airport', 3500, 700, 6, 3000, 'vehicle_2'),
            '5': level('Highway', 5000, 900, 7, 4000, 'robot_2'),
        },
        '1': {
            '0': level('North Arena', 2500, 600, 4, 3000),
            '1': level('Dockside Arena', 4000, 800, 5, 3500),
            '2': level('Rooftop Arena', 6000, 1000, 6, 4500),
            '3': level('Canyon Arena', 9000, 1400, 8, 6000, 'vehicle_4'),
        },
    },
}

GAME_STATE = {
    'money': 1000,
    'fuel': 100,
    'selectedLevel': '0-0',
    'equippedCar': 'vehicle_0',
    'equippedRobot': 'robot_0',
    'isBought': {'vehicle_0': 'vehicle_0', 'robot_0': 'robot_0'},
    'unlockedLevels': {'0-0': 'true'},
    'upgradedCars': {},
    'upgradedRobots': {},
}


def write_plists(assets):
    for name, root in (('StaticData.plist', STATIC_DATA), ('GameStateData.plist', GAME_STATE)):
        with open(os.path.join(assets, name), 'w', encoding='utf-8', newline='\n') as out:
            out.write(plist_text(root))
        print('wrote', name)

# --- sounds -------------------------------------------------------------------------------------------

RATE = '22050'
FORMAT = ['-r', RATE, '-c', '1', '-b', '16', '-e', 'signed-integer']


def sox(*args):
    subprocess.run(['sox', '-q', '-V1', '-R', *args], check=True)


def synth(out, *effects):
    """sox with a null input: synth and effect arguments as given."""
    sox('-n', *FORMAT, out, *effects)


def speak(out, text, voice='en-us', pitch=50, speed=150, extra=()):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, 'voice.wav')
        subprocess.run(['espeak-ng', '-v', voice, '-p', str(pitch), '-s', str(speed), '-w', raw, text],
                       check=True)
        sox(raw, *FORMAT, out, 'norm', '-3', *extra)


def music(out, notes, beat, seconds, wave='triangle', bass=None):
    """A simple looping tune: `notes` played in turn, `beat` seconds each, for `seconds`."""
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, note in enumerate(notes):
            part = os.path.join(tmp, f'n{i:03}.wav')
            synth(part, 'synth', str(beat), wave, note, 'fade', 'q', '0.01', str(beat), '0.05', 'vol', '0.5')
            parts.append(part)
        melody = os.path.join(tmp, 'melody.wav')
        sox(*parts, melody)
        looped = os.path.join(tmp, 'looped.wav')
        sox(melody, looped, 'repeat', '8', 'trim', '0', str(seconds))
        if bass:
            low = os.path.join(tmp, 'bass.wav')
            synth(low, 'synth', str(seconds), 'sine', bass, 'tremolo', str(1 / (2 * beat)), '60', 'vol', '0.35')
            sox('-m', looped, low, *FORMAT, out, 'norm', '-4', 'fade', 'q', '0.05', str(seconds), '0.05')
        else:
            sox(looped, *FORMAT, out, 'norm', '-4', 'fade', 'q', '0.05', str(seconds), '0.05')


def write_sounds(assets):
    d = os.path.join(assets, 'sounds')
    os.makedirs(d, exist_ok=True)
    p = lambda name: os.path.join(d, name + '.wav')

    # garage side
    speak(p('welcome'), 'Welcome, officer', pitch=40)
    speak(p('selectACar'), 'Select a car')
    speak(p('selectARobot'), 'Select a robot')
    speak(p('carSelected'), 'Car selected')
    speak(p('robotSelected'), 'Robot selected', extra=('overdrive', '5', 'echo', '0.8', '0.7', '20', '0.3'))
    synth(p('cashSound'), 'synth', '0.09', 'sine', '988', 'synth', '0.09', 'sine', 'mix', '1319',
          'pad', '0', '0.2', 'fade', 'q', '0', '0.29', '0.2', 'norm', '-3')
    synth(p('shortSiren'), 'synth', '1.6', 'sine', '700:1300', 'tremolo', '0.1', '1', 'synth', '1.6', 'sine',
          'fmod', '700:1300', 'norm', '-4', 'fade', 'q', '0.02', '1.6', '0.1')
    synth(p('shortRobot'), 'synth', '0.6', 'square', '180:90', 'tremolo', '30', '70', 'norm', '-6',
          'fade', 'q', '0.01', '0.6', '0.1')
    music(p('bgSound'), ['C4', 'E4', 'G4', 'B4', 'A3', 'C4', 'E4', 'G4'], 0.25, 6, bass='C2')

    # campaign and gameplay side
    synth(p('citybg'), 'synth', '6', 'brownnoise', 'lowpass', '600', 'tremolo', '0.2', '30', 'norm', '-10',
          'fade', 'q', '0.3', '6', '0.3')
    music(p('chaseChase'), ['E3', 'E3', 'G3', 'E3', 'A3', 'G3', 'E3', 'D3'], 0.125, 6, wave='square', bass='E1')
    music(p('enemyShooting'), ['A2', 'A2', 'C3', 'A2', 'D3', 'C3', 'A2', 'G2'], 0.15, 6, wave='sawtooth',
          bass='A1')
    music(p('mmSound'), ['G3', 'B3', 'D4', 'G4', 'E4', 'D4', 'B3', 'D4'], 0.3, 6, bass='G1')
    speak(p('civilianDeath'), 'Aaaah!', pitch=70, speed=120)
    speak(p('surrender'), "Don't shoot! I give up!", pitch=65, speed=170)
    synth(p('onComplete'), 'synth', '0.15', 'triangle', 'C5', 'pad', '0', '0.45', 'norm', '-3',
          'synth', '0.6', 'triangle', 'mix', 'G5', 'fade', 'q', '0', '0.6', '0.3')
    synth(p('showcase_click'), 'synth', '0.09', 'sine', '1320', 'synth', '0.09', 'sine', 'mix', '660',
          'fade', 'q', '0', '0.09', '0.08', 'norm', '-4')
    synth(p('buttonSound'), 'synth', '0.03', 'square', '1500', 'fade', 'q', '0', '0.03', '0.02', 'norm', '-8')
    synth(p('jumpSound'), 'synth', '0.3', 'sine', '120:40', 'fade', 'q', '0', '0.3', '0.25', 'norm', '-3')
    synth(p('powerUp'), 'synth', '0.8', 'sawtooth', '200:1600', 'lowpass', '3000', 'fade', 'q', '0.02', '0.8',
          '0.2', 'norm', '-5')
    synth(p('robotSound'), 'synth', '0.9', 'sawtooth', '300:500', 'tremolo', '12', '40', 'lowpass', '2000',
          'fade', 'q', '0.05', '0.9', '0.3', 'norm', '-6')
    synth(p('engineSound'), 'synth', '1.5', 'sawtooth', '45:70', 'tremolo', '25', '50', 'lowpass', '800',
          'fade', 'q', '0.1', '1.5', '0.4', 'norm', '-4')
    synth(p('missionStart'), 'synth', '0.2', 'square', 'G4', 'pad', '0', '0.6', 'norm', '-6',
          'synth', '0.8', 'square', 'mix', 'D5', 'lowpass', '2500', 'fade', 'q', '0', '0.8', '0.3')
    synth(p('arrayEffectObjectiveStart_0'), 'synth', '0.5', 'sine', '880:1760', 'fade', 'q', '0', '0.5', '0.2',
          'norm', '-5')
    speak(p('arrayEffectObjectiveStart_1'), 'New objective', pitch=35)
    for i, (pitch, text) in enumerate([(30, 'Argh!'), (20, 'Ugh!'), (40, 'Nooo!')]):
        speak(p(f'maleDeathSounds_{i}'), text, voice='en-us+m3', pitch=pitch, speed=110)
    for i, (pitch, text) in enumerate([(70, 'Aah!'), (80, 'Oh no!'), (75, 'Eek!')]):
        speak(p(f'femaleDeathSounds_{i}'), text, voice='en-us+f3', pitch=pitch, speed=120)
    speak(p('voiceOvers_0'), 'Officer, the city needs you.', pitch=40)
    write_player_sounds(d)
    print('wrote', len(os.listdir(d)), 'sounds')


def write_player_sounds(d):
    """The player's forms: steps, motors, shots, hits, blasts and the change of form."""
    p = lambda name: os.path.join(d, name + '.wav')
    synth(p('footstep'), 'synth', '0.09', 'brownnoise', 'lowpass', '400', 'fade', 'q', '0.005', '0.09', '0.07',
          'norm', '-6')
    # loops: whole numbers of cycles so the seam does not click
    synth(p('bikeEngine'), 'synth', '1', 'sawtooth', '55', 'synth', '1', 'square', 'amod', '30', 'lowpass', '900',
          'overdrive', '8', 'norm', '-5')
    synth(p('jet'), 'synth', '1', 'pinknoise', 'synth', '1', 'sine', 'mix', '220', 'bandpass', '1200', '2q',
          'tremolo', '8', '20', 'norm', '-7')
    synth(p('shot'), 'synth', '0.12', 'whitenoise', 'synth', '0.12', 'square', 'mix', '140:60', 'lowpass', '3000',
          'fade', 'q', '0', '0.12', '0.1', 'norm', '-4')
    synth(p('hit'), 'synth', '0.08', 'square', '900:300', 'fade', 'q', '0', '0.08', '0.06', 'norm', '-8')
    synth(p('explosion'), 'synth', '1.2', 'brownnoise', 'lowpass', '700', 'overdrive', '12', 'fade', 'q', '0.01',
          '1.2', '1.0', 'norm', '-2')
    synth(p('transform'), 'synth', '0.7', 'sawtooth', '180:900', 'synth', '0.7', 'square', 'mix', '90:450',
          'phaser', '0.8', '0.74', '3', '0.4', '0.5', '-t', 'lowpass', '2500', 'fade', 'q', '0.02', '0.7', '0.25',
          'norm', '-5')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--assets', default=os.path.join(here, '..', 'assets'))
    parser.add_argument('--only', choices=['plists', 'sounds'])
    args = parser.parse_args()
    os.makedirs(args.assets, exist_ok=True)
    if args.only != 'sounds':
        write_plists(args.assets)
    if args.only != 'plists':
        write_sounds(args.assets)
    return 0


if __name__ == '__main__':
    sys.exit(main())
