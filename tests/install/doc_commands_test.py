#!/usr/bin/env python3
"""Every command the documents show stays in step with the tree.

Reads each code block of README.md and docs/*.md and checks every command
in it: a script or program it runs exists (our programs in the build, the
rest on this machine, where the test packages put them), a folder it
changes into exists, and each option it gives is one the script's header or
the program's --help names.  A line with [...] is a synopsis: its options
are checked the same way.

Usage: doc_commands_test.py SOURCE_DIR BUILD_DIR
"""
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys

SOURCE, BUILD = sys.argv[1], sys.argv[2]
# Our programs, by name, where the build keeps them.
PROGRAMS = {
    'zov1': 'app/zov1',
    'demohost': 'tools/demohost/demohost',
    'zov_replay': 'tools/replay/zov_replay',
}
# Placeholders a reader puts their own value in.
PLACEHOLDER = re.compile(r'~|\$|/path/to|my-|HOST|PORT|[A-Z]{4,}')
# Commands that take another command.
PREFIXES = {'sudo', 'env', 'exec', 'time'}


def code_blocks(path):
    """(line number, text) of each command line in indented or fenced blocks."""
    lines = open(path, encoding='utf-8').read().split('\n')
    fenced = False
    shell = True
    previous_blank = True
    in_indented = False
    for number, line in enumerate(lines, 1):
        if line.startswith('```'):
            fenced = not fenced
            # A block tagged as another language (a configuration file)
            # holds no commands.
            shell = line[3:].strip() in ('', 'sh', 'bash', 'console')
            continue
        if fenced:
            if shell and line.strip():
                yield number, line.strip()
            continue
        if line.startswith('    ') and (previous_blank or in_indented) and \
                not line.lstrip().startswith(('-', '*', '|')):
            in_indented = True
            yield number, line.strip()
        elif line.strip():
            in_indented = False
        previous_blank = not line.strip()


def help_text(kind, path):
    if kind == 'script':
        header = []
        for line in open(path, encoding='utf-8').read().split('\n')[1:]:
            if not line.startswith('#'):
                break
            header.append(line)
        return '\n'.join(header)
    result = subprocess.run([path, '--help'], capture_output=True, text=True,
                            timeout=10)
    if result.returncode != 0:
        raise AssertionError(f'{path} --help exits {result.returncode}')
    return result.stdout


def resolve(word, cwd):
    """Where a command word points: (kind, path), kind 'script', 'program'
    or 'system'; path None when it is not there."""
    if '/' in word:
        if word.startswith('/path/to/checkout/'):
            word = word[len('/path/to/checkout/'):]
            cwd = SOURCE
        path = os.path.normpath(os.path.join(cwd, word))
        relative = os.path.relpath(path, SOURCE)
        if relative.startswith('build' + os.sep):
            # The documents' build/ is whichever build runs the test.
            path = os.path.join(BUILD, relative.split(os.sep, 1)[1])
        kind = 'script' if relative.startswith('scripts' + os.sep) else \
            'program'
        if not os.access(path, os.X_OK):
            path = None
        return kind, path
    if word in PROGRAMS:
        path = os.path.join(BUILD, PROGRAMS[word])
        return 'program', path if os.access(path, os.X_OK) else None
    return 'system', shutil.which(word)


def check_command(words, cwd, where, problems):
    while words and re.fullmatch(r'[A-Za-z_][A-Za-z0-9_]*=.*', words[0]):
        words = words[1:]
    while words and words[0] in PREFIXES:
        words = words[1:]
    if not words:
        return cwd
    word = words[0]
    if word == 'cd':
        target = words[1] if len(words) > 1 else '~'
        if PLACEHOLDER.search(target):
            return SOURCE
        path = os.path.normpath(os.path.join(cwd, target))
        if not os.path.isdir(path):
            problems.append(f'{where}: no folder {target}')
        return path
    if word in ('echo', 'printf'):
        return cwd
    kind, path = resolve(word, cwd)
    if path is None:
        problems.append(f'{where}: no command {word}')
        return cwd
    if kind == 'system':
        return cwd
    known = help_text(kind, path)
    for option in words[1:]:
        option = option.strip('[]').split('=')[0]
        if re.fullmatch(r'--?[A-Za-z][-A-Za-z_]*', option) and \
                not re.search(r'(?<![-\w])' + re.escape(option) + r'\b',
                              known):
            problems.append(f'{where}: {word} has no option {option}')
    return cwd


def check_line(text, where, problems):
    synopsis = '[' in text
    text = re.sub(r'\s*&\s*$', '', text)
    cwd = SOURCE
    parts = [text] if synopsis else re.split(r'&&|\|\||[|;]', text)
    for part in parts:
        try:
            words = shlex.split(part, comments=True)
        except ValueError as error:
            problems.append(f'{where}: {error}')
            return
        words = [w for w in words if not w.startswith(('>', '<'))]
        cwd = check_command(words, cwd, where, problems)


def main():
    documents = [os.path.join(SOURCE, 'README.md')] + \
        sorted(glob.glob(os.path.join(SOURCE, 'docs', '*.md')))
    problems = []
    commands = 0
    for document in documents:
        for number, text in code_blocks(document):
            commands += 1
            where = f'{os.path.relpath(document, SOURCE)}:{number}'
            check_line(text, where, problems)
    for problem in problems:
        print(problem)
    print(f'{commands} command lines in {len(documents)} documents, '
          f'{len(problems)} out of step')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
