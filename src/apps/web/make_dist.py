#!/usr/bin/env python3
"""Puts the browser build together in one static folder: the program (digitfit.js, .wasm, .data),
the page (index.html, shell.js), the manifest, the icons drawn from the game's SVG icon, and the
service worker. The build's version is a hash of everything that goes in, written into the page,
into the addresses of the build's files and into the name of the worker's cache.

    make_dist.py --program DIR --page DIR --icon SVG --rsvg-convert PROGRAM --out DIR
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

PROGRAM = ['digitfit.js', 'digitfit.wasm', 'digitfit.data']
# Files whose text carries the version (@VERSION@) and whose address carries it too.
VERSIONED_PAGE = ['shell.js']
PAGE = ['index.html', 'shell.js', 'manifest.webmanifest', 'sw.js']
ICONS = [('icon-180.png', 180, False), ('icon-192.png', 192, False), ('icon-512.png', 512, False),
         ('icon-maskable-512.png', 512, True)]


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--program', required=True)
    parser.add_argument('--page', required=True)
    parser.add_argument('--icon', required=True)
    parser.add_argument('--rsvg-convert', default='rsvg-convert')
    parser.add_argument('--out', required=True)
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    work = tempfile.mkdtemp(prefix='.dist-', dir=os.path.dirname(out))
    try:
        digest = hashlib.sha256()
        for name in PROGRAM:
            shutil.copyfile(os.path.join(args.program, name), os.path.join(work, name))
        for name in PAGE:
            shutil.copyfile(os.path.join(args.page, name), os.path.join(work, name))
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
        for name in names:
            digest.update(name.encode() + b'\0')
            with open(os.path.join(work, name), 'rb') as f:
                digest.update(f.read() + b'\0')
        version = digest.hexdigest()[:16]

        def address(name):
            return f'{name}?v={version}' if name in PROGRAM or name in VERSIONED_PAGE else name

        files = [address(name) for name in names if name != 'sw.js']
        for name in ['index.html', 'shell.js', 'sw.js']:
            path = os.path.join(work, name)
            with open(path, encoding='utf-8') as f:
                text = f.read()
            text = text.replace('@VERSION@', version).replace('@FILES@', json.dumps(files))
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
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
