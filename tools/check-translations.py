#!/usr/bin/env python3
"""Checks that every translation is complete and in step with the sources.

lupdate reads the translated folders into a copy of each .ts file (the committed file stays as
it is). The check fails when lupdate warns about a source (a tr() it cannot place in a
context), when a text of the sources is new to the file (lupdate marks it unfinished), when a
text of the file is no longer in the sources (vanished or obsolete), when an entry is left
unfinished, and when a translation loses a placeholder (%1) or the mnemonic (&) of its source.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:\d+|n)")
# A lupdate warning names the source and its line: "app/Foo.cpp:12: Cannot invoke tr() like this".
WARNING = re.compile(r"^\S+:\d+: ")


def mnemonics(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def problems_of(ts_path):
    found = []
    root = ET.parse(ts_path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            where = f"{name}: {source!r}"
            if kind in ("vanished", "obsolete"):
                found.append(f"no longer in the sources: {where}")
                continue
            if kind == "unfinished":
                found.append(f"not translated: {where}")
                continue
            if message.get("numerus") == "yes":
                forms = [form.text or "" for form in translation.iter("numerusform")]
            else:
                forms = [translation.text or ""]
            for form in forms:
                if not form.strip():
                    found.append(f"empty translation: {where}")
                elif sorted(PLACEHOLDER.findall(form)) != sorted(PLACEHOLDER.findall(source)):
                    found.append(f"placeholders differ: {where} -> {form!r}")
                elif mnemonics(form) != mnemonics(source):
                    found.append(f"mnemonic differs: {where} -> {form!r}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--folders", nargs="+", required=True)
    parser.add_argument("--ts", nargs="+", required=True)
    args = parser.parse_args()

    failures = 0
    with tempfile.TemporaryDirectory(prefix="translation-check-") as work:
        for ts in args.ts:
            committed = os.path.join(args.source_dir, ts)
            copy = os.path.join(work, os.path.basename(ts))
            shutil.copyfile(committed, copy)
            run = subprocess.run(
                [args.lupdate, "-locations", "none", "-extensions", "cpp,h", "-I", ".", *args.folders,
                 "-ts", copy],
                cwd=args.source_dir, capture_output=True, text=True)
            output = run.stdout + run.stderr
            problems = [line for line in output.splitlines() if WARNING.match(line)]
            if run.returncode != 0:
                problems.append(f"lupdate failed with status {run.returncode}:\n{output}")
            else:
                problems += problems_of(copy)
            for problem in problems:
                print(f"{ts}: {problem}")
            failures += len(problems)
    if failures:
        print(f"{failures} problem(s). Run the build target update_translations, translate the new "
              "entries with Qt Linguist (linguist) and commit the .ts file; see docs/translations.md.")
        return 1
    print(f"{len(args.ts)} translation(s) complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
