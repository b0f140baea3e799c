#!/usr/bin/env python3
"""Puts the browser build together in one static folder: the program (digitfit.js, minified, and
digitfit.wasm), the levels' pack (digitfit.levels), the page (index.html with shell.js written into
it), the manifest, the icons drawn from the game's SVG icon, and the service worker. Every file but
the page and the worker is named by a hash of its bytes (digitfit.0123456789ab.wasm), so that a host
may let browsers keep it for a year: new bytes come under a new name. The page names them (@FILE:NAME@
in index.html, @NAMES@ in its script); the build's version, a hash of everything that goes in, is
written into the page and into the worker, whose cache it names. Every file that compresses is also
written precompressed beside itself, FILE.gz (zopfli) and FILE.br (brotli), for a server to send as
they are.

    make_dist.py --program DIR --levels FILE --page DIR --icon SVG --out DIR
                 [--rsvg-convert PROGRAM] [--terser PROGRAM] [--zopfli PROGRAM] [--brotli PROGRAM]
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROGRAM = ['digitfit.js', 'digitfit.wasm']
LEVELS = 'digitfit.levels'
# Named by themselves: the page, which names the rest, the worker, whose address cannot change, and
# version.txt, which names the build.
UNHASHED = ['index.html', 'sw.js', 'version.txt']
MANIFEST = 'manifest.webmanifest'
HASH_DIGITS = 12
# The progress bar counts these as they arrive.
COUNTED = ['digitfit.wasm', LEVELS]
PAGE = ['manifest.webmanifest', 'sw.js', 'painter.js']
# The tab's icon is a small picture: the browser lays an SVG icon out as a document of its own on the
# page's thread, some 50 ms of a phone's start.
TAB_ICON = 'icon-48.png'
ICONS = [(TAB_ICON, 48, False), ('icon-180.png', 180, False), ('icon-192.png', 192, False), ('icon-512.png', 512, False),
         ('icon-maskable-512.png', 512, True)]
# Already compressed, or too small to gain from it.
NOT_COMPRESSED = ('.png', '.txt')
SMALLEST = 512


def maskable(svg_text):
    """The icon on a full square of its own background, inside the middle 80% that every mask keeps."""
    m = re.search(r'<svg\b[^>]*>(.*)</svg>', svg_text, re.S)
    if not m:
        raise SystemExit('make_dist: the icon is not an SVG document')
    background = re.search(r'fill="(#[0-9a-fA-F]{3,6})"', m.group(1))
    fill = background.group(1) if background else '#000000'
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            f'<rect width="256" height="256" fill="{fill}"/>'
            f'<svg x="25.6" y="25.6" width="204.8" height="204.8" viewBox="0 0 256 256">{m.group(1)}</svg></svg>')


def minify(terser, source, out):
    """The program's JavaScript with its names shortened; only Module, which the page shares with it,
    keeps its name."""
    env = dict(os.environ)
    # Debian's terser finds its modules beside itself; a node that is not Debian's does not look there.
    modules = os.path.dirname(os.path.dirname(os.path.dirname(os.path.realpath(shutil.which(terser) or terser))))
    env['NODE_PATH'] = os.pathsep.join(p for p in [env.get('NODE_PATH'), modules] if p)
    subprocess.run([terser, source, '--compress', '--mangle', 'reserved=[Module]', '--toplevel', '--output', out],
                   check=True, env=env)


def hashed_name(work, name):
    """NAME.HASH.EXT for the file's bytes."""
    with open(os.path.join(work, name), 'rb') as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:HASH_DIGITS]
    stem, ext = os.path.splitext(name)
    return f'{stem}.{digest}{ext}'


def rename_by_content(work, names):
    """Renames each file to its hashed name; the manifest last, once it names the renamed icons."""
    renamed = {}
    for name in names:
        if name not in UNHASHED and name != MANIFEST:
            renamed[name] = hashed_name(work, name)
    path = os.path.join(work, MANIFEST)
    with open(path, encoding='utf-8') as f:
        manifest = json.load(f)
    for icon in manifest.get('icons', []):
        if icon['src'] not in renamed:
            raise SystemExit(f'make_dist: the manifest names {icon["src"]}, which the build does not make')
        icon['src'] = renamed[icon['src']]
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(manifest, f, indent=2)
        f.write('\n')
    renamed[MANIFEST] = hashed_name(work, MANIFEST)
    for name, new in renamed.items():
        os.rename(os.path.join(work, name), os.path.join(work, new))
    return renamed


def name_files(text, renamed):
    """The page's @FILE:NAME@ as the file's hashed name; a name the build does not make stops it."""
    def one(m):
        if m.group(1) not in renamed:
            raise SystemExit(f'make_dist: the page names {m.group(1)}, which the build does not make')
        return renamed[m.group(1)]
    return re.sub(r'@FILE:([\w.-]+)@', one, text)


def compress(work, names, zopfli, brotli):
    """FILE.gz and FILE.br beside each file that compresses, kept only where smaller than the file."""
    jobs = []
    for name in names:
        path = os.path.join(work, name)
        if name.endswith(NOT_COMPRESSED) or os.path.getsize(path) < SMALLEST:
            continue
        for suffix, command in (('.gz', [zopfli, '-c', path]), ('.br', [brotli, '-q', '11', '-c', path])):
            out = open(path + suffix, 'wb')
            jobs.append((path, path + suffix, out, subprocess.Popen(command, stdout=out)))
    for path, packed, out, job in jobs:
        if job.wait() != 0:
            raise SystemExit(f'make_dist: {job.args[0]} failed on {path}')
        out.close()
        if os.path.getsize(packed) >= os.path.getsize(path):
            os.remove(packed)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--program', required=True)
    parser.add_argument('--levels', required=True)
    parser.add_argument('--page', required=True)
    parser.add_argument('--icon', required=True)
    parser.add_argument('--rsvg-convert', default='rsvg-convert')
    parser.add_argument('--terser', default='terser')
    parser.add_argument('--zopfli', default='zopfli')
    parser.add_argument('--brotli', default='brotli')
    parser.add_argument('--out', required=True)
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    work = tempfile.mkdtemp(prefix='.dist-', dir=os.path.dirname(out))
    try:
        shutil.copyfile(os.path.join(args.program, 'digitfit.wasm'), os.path.join(work, 'digitfit.wasm'))
        minify(args.terser, os.path.join(args.program, 'digitfit.js'), os.path.join(work, 'digitfit.js'))
        shutil.copyfile(args.levels, os.path.join(work, LEVELS))
        for name in PAGE:
            shutil.copyfile(os.path.join(args.page, name), os.path.join(work, name))
        # The page's script is part of the page: one request less before the title shows.
        with open(os.path.join(args.page, 'index.html'), encoding='utf-8') as f:
            page = f.read()
        with open(os.path.join(args.page, 'shell.js'), encoding='utf-8') as f:
            shell = f.read()
        if '@SHELL@' not in page or '</script' in shell:
            raise SystemExit('make_dist: index.html has no @SHELL@, or shell.js ends the script that holds it')
        with open(os.path.join(work, 'index.html'), 'w', encoding='utf-8') as f:
            f.write(page.replace('@SHELL@', '\n' + shell))
        with open(args.icon, encoding='utf-8') as f:
            svg = f.read()
        with open(os.path.join(work, 'icon-maskable.svg'), 'w', encoding='utf-8') as f:
            f.write(maskable(svg))
        for name, size, is_maskable in ICONS:
            source = os.path.join(work, 'icon-maskable.svg') if is_maskable else args.icon
            subprocess.run([args.rsvg_convert, '-w', str(size), '-h', str(size), '-o', os.path.join(work, name), source],
                           check=True)
        os.remove(os.path.join(work, 'icon-maskable.svg'))

        names = sorted(os.listdir(work))
        digest = hashlib.sha256()
        for name in names:
            digest.update(name.encode() + b'\0')
            with open(os.path.join(work, name), 'rb') as f:
                digest.update(f.read() + b'\0')
        version = digest.hexdigest()[:16]

        renamed = rename_by_content(work, names)
        # The offline copy: everything but the worker itself and the icons, which the browser asks for
        # only to install the game or show it in a list, and which the worker keeps once it has; the
        # tab's icon is asked for at every visit.
        files = sorted(['index.html'] + [new for name, new in renamed.items() if not name.endswith('.png') or name == TAB_ICON])
        sizes = {name: os.path.getsize(os.path.join(work, renamed[name])) for name in COUNTED}
        for name in ['index.html', 'sw.js']:
            path = os.path.join(work, name)
            with open(path, encoding='utf-8') as f:
                text = f.read()
            text = (name_files(text, renamed).replace('@VERSION@', version).replace('@FILES@', json.dumps(files))
                    .replace('@SIZES@', json.dumps(sizes)).replace('@NAMES@', json.dumps(renamed, sort_keys=True)))
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
        names = sorted(os.listdir(work))
        compress(work, names, args.zopfli, args.brotli)
        with open(os.path.join(work, 'version.txt'), 'w', encoding='utf-8') as f:
            f.write(version + '\n')

        os.chmod(work, 0o755)
        old = out + '.old'
        if os.path.exists(old):
            shutil.rmtree(old)
        if os.path.exists(out):
            os.rename(out, old)
        os.rename(work, out)
        if os.path.exists(old):
            shutil.rmtree(old)
    except BaseException:
        shutil.rmtree(work, ignore_errors=True)
        raise
    print(f'make_dist: {out} (build {version})')


if __name__ == '__main__':
    sys.exit(main())
