#!/usr/bin/env python3
"""Hostile-input run: mutates the fuzz corpora and runs `klmr` on every mutant, counting crashes, hangs
and memory peaks.

Each document of fuzz/corpus/document_reader is mutated (bytes flipped, runs cut out, copied or set to
extreme values, the file cut short) and run through `klmr info`, `render`, `export` to a PNG and to the
vector PDF; each drawing of fuzz/corpus/svg is added as a picture, each label template of
fuzz/corpus/label_templates read as the user's template folder, and each file of fuzz/corpus/merge_data
merged onto a label sheet. A run is a crash when it ends by a signal, a hang when it takes longer than --timeout
seconds, a peak when it holds more than --peak-mb megabytes. The mutants that fail are kept in --keep.

  scripts/mutation-run.py --klmr build/klmr/klmr [--rounds 1] [--seed 1] [--timeout 20] [--peak-mb 1024]
"""
import argparse
import collections
import os
import random
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def mutate(data: bytes, rng: random.Random) -> bytes:
    b = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        if not b:
            b = bytearray(rng.randbytes(16))
        kind = rng.randrange(6)
        at = rng.randrange(len(b))
        if kind == 0:  # a flipped bit
            b[at] ^= 1 << rng.randrange(8)
        elif kind == 1:  # a 32-bit field set to an extreme
            value = rng.choice([0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x40000000, 0xFFFF])
            b[at:at + 4] = value.to_bytes(4, 'little')
        elif kind == 2:  # a run cut out
            del b[at:at + rng.randint(1, 64)]
        elif kind == 3:  # a run copied elsewhere
            run = b[at:at + rng.randint(1, 512)]
            where = rng.randrange(len(b) + 1)
            b[where:where] = run * rng.randint(1, 8)
        elif kind == 4:  # cut short
            del b[at:]
        else:  # random bytes
            b[at:at + 8] = rng.randbytes(8)
    return bytes(b)


def run(command, timeout):
    """(status, seconds, peak KB): status 'ok', 'failed' (a refusal), 'crash' or 'hang'."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
    try:
        _, status, usage = os.wait4(process.pid, 0) if timeout is None else wait_with_timeout(process, timeout)
    except TimeoutError:
        process.kill()
        _, status, usage = os.wait4(process.pid, 0)
        return 'hang', time.monotonic() - start, usage.ru_maxrss
    seconds = time.monotonic() - start
    if os.WIFSIGNALED(status):
        return 'crash', seconds, usage.ru_maxrss
    return ('ok' if os.WEXITSTATUS(status) == 0 else 'failed'), seconds, usage.ru_maxrss


def wait_with_timeout(process, timeout):
    end = time.monotonic() + timeout
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            return pid, status, usage
        if time.monotonic() > end:
            raise TimeoutError
        time.sleep(0.02)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--klmr', default=os.path.join(ROOT, 'build/klmr/klmr'))
    parser.add_argument('--rounds', type=int, default=1)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--timeout', type=float, default=20)
    parser.add_argument('--peak-mb', type=int, default=1024)
    parser.add_argument('--keep', default=os.path.join(ROOT, 'build/mutants'))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.keep, exist_ok=True)
    counts = {'runs': 0, 'crash': 0, 'hang': 0, 'peak': 0}
    outcomes = collections.Counter()
    slowest = (0.0, '')
    largest = (0, '')

    def check(command, mutant, label):
        nonlocal slowest, largest
        status, seconds, peak_kb = run(command, args.timeout)
        counts['runs'] += 1
        outcomes[status] += 1
        slowest = max(slowest, (seconds, label))
        largest = max(largest, (peak_kb, label))
        bad = [s for s in (status,) if s in ('crash', 'hang')]
        if peak_kb > args.peak_mb * 1024:
            bad.append('peak')
        for b in bad:
            counts[b] += 1
        if bad:
            kept = os.path.join(args.keep, '%s-%d-%s' % (bad[0], counts['runs'], os.path.basename(mutant)))
            shutil.copy(mutant, kept)
            print('%s (%.1f s, %d MB): %s  [%s]' % (', '.join(bad), seconds, peak_kb // 1024, label, kept), flush=True)

    with tempfile.TemporaryDirectory() as scratch:
        documents = sorted(os.path.join(ROOT, 'fuzz/corpus/document_reader', f)
                           for f in os.listdir(os.path.join(ROOT, 'fuzz/corpus/document_reader')))
        data_files = sorted(os.path.join(ROOT, 'fuzz/corpus/merge_data', f)
                            for f in os.listdir(os.path.join(ROOT, 'fuzz/corpus/merge_data')))
        pictures = sorted(os.path.join(ROOT, 'fuzz/corpus/svg', f) for f in os.listdir(os.path.join(ROOT, 'fuzz/corpus/svg')))
        templates = sorted(os.path.join(ROOT, 'fuzz/corpus/label_templates', f)
                           for f in os.listdir(os.path.join(ROOT, 'fuzz/corpus/label_templates')))
        # The merge's document: a label sheet with a text field and a photo field.
        sheet = os.path.join(scratch, 'sheet.klmr')
        subprocess.run([args.klmr, 'new', sheet, '--template', 'Avery 5160'], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([args.klmr, 'add', sheet, 'text', '--at', '0.1,0.3', '--text', 'Dear ${Name} ${2}'],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for round_ in range(args.rounds):
            for document in documents:
                with open(document, 'rb') as f:
                    data = f.read()
                mutant = os.path.join(scratch, 'mutant-%d.klmr' % round_)
                with open(mutant, 'wb') as f:
                    f.write(mutate(data, rng))
                label = '%s #%d' % (os.path.basename(document), round_)
                for verb, out in (('info', None), ('render', 'out.png'), ('export', 'out.png'), ('export', 'out.pdf')):
                    # --force: a damaged signature is no reason to stop; the reader must hold either way.
                    command = [args.klmr, verb, mutant] + ([os.path.join(scratch, out)] if out else []) + ['--force']
                    check(command, mutant, '%s %s' % (' '.join([verb] + ([out] if out else [])), label))
            for picture in pictures:
                with open(picture, 'rb') as f:
                    data = f.read()
                mutant = os.path.join(scratch, 'picture-%d.svg' % round_)
                with open(mutant, 'wb') as f:
                    f.write(mutate(data, rng))
                page = os.path.join(scratch, 'page.klmr')
                shutil.copy(sheet, page)
                check([args.klmr, 'add', page, 'picture', '--picture', mutant], mutant,
                      'add picture %s #%d' % (os.path.basename(picture), round_))
            for template in templates:
                with open(template, 'rb') as f:
                    data = f.read()
                folder = os.path.join(scratch, 'templates')
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                mutant = os.path.join(folder, 'mutant.template')
                with open(mutant, 'wb') as f:
                    f.write(mutate(data, rng))
                check(['env', 'KELMORA_LABEL_TEMPLATES=' + folder, args.klmr, 'templates', '--report'], mutant,
                      'templates %s #%d' % (os.path.basename(template), round_))
            for data_file in data_files:
                with open(data_file, 'rb') as f:
                    data = f.read()
                extension = os.path.splitext(data_file)[1] or '.csv'
                mutant = os.path.join(scratch, 'data-%d%s' % (round_, extension))
                with open(mutant, 'wb') as f:
                    f.write(mutate(data, rng))
                check([args.klmr, 'merge', sheet, mutant, os.path.join(scratch, 'merged.pdf')], mutant,
                      'merge %s #%d' % (os.path.basename(data_file), round_))
    print('outcomes: %s' % dict(outcomes))
    print('%d runs: %d crashes, %d hangs over %g s, %d peaks over %d MB; slowest %.1f s (%s), largest %d MB (%s)' % (
        counts['runs'], counts['crash'], counts['hang'], args.timeout, counts['peak'], args.peak_mb,
        slowest[0], slowest[1], largest[0] // 1024, largest[1]))
    return 1 if counts['crash'] or counts['hang'] or counts['peak'] else 0


if __name__ == '__main__':
    sys.exit(main())
