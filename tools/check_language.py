#!/usr/bin/python3
"""Check the shipped language files against English.txt.

Every file in data/Language/*.txt must define exactly the keys of
English.txt, each once, as a well-formed line (key, one space, text in
double quotes).  Menu shortcuts (the part after a tab) must be the same as
in English, because the toolkit only understands English key names, and
printf-style placeholders must match, because the program fills them in.

Usage: tools/check_language.py [language folder]
Exit status 0 when every file is fine, 1 otherwise.
"""
import codecs
import os
import re
import sys

BOMS = [
    (codecs.BOM_UTF32_LE, "utf-32-le"),
    (codecs.BOM_UTF32_BE, "utf-32-be"),
    (codecs.BOM_UTF8, "utf-8"),
    (codecs.BOM_UTF16_LE, "utf-16-le"),
    (codecs.BOM_UTF16_BE, "utf-16-be"),
]
PLACEHOLDER = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:l|ll|h)?[dsuxXfcg%]")


def decode(raw):
    """Decode as the game does: UTF-8 unless a UTF-16/32 byte order mark."""
    for bom, encoding in BOMS:
        if raw.startswith(bom):
            if encoding == "utf-8":
                # The game keeps a UTF-8 BOM as a character of the first line.
                return None, "starts with a UTF-8 byte order mark"
            return raw[len(bom):].decode(encoding), None
    try:
        return raw.decode("utf-8"), None
    except UnicodeDecodeError as err:
        return None, "not valid UTF-8 (%s)" % err


def parse(path):
    """Return (texts by key, list of problems)."""
    problems = []
    with open(path, "rb") as f:
        text, err = decode(f.read())
    if err:
        return {}, [err]
    if not text.strip():
        return {}, ["file is empty"]
    texts = {}
    for number, line in enumerate(text.split("\n"), 1):
        if "\r" in line:
            line = line.rstrip("\r")
            if "\r" in line:
                problems.append("line %d: carriage return inside the line" % number)
        if not line or line.startswith(";"):
            continue
        if len(line) <= 2 or " " not in line:
            if line.strip():
                problems.append("line %d: not a key and text: %r" % (number, line))
            continue
        key, rest = line.split(" ", 1)
        key = key.rstrip()
        value = rest.strip()
        if not key:
            problems.append("line %d: starts with a space" % number)
            continue
        if len(value) < 2 or value[0] != '"' or value[-1] != '"':
            problems.append("line %d: text of %s is not in double quotes" % (number, key))
            continue
        value = value[1:-1]
        if not value:
            problems.append("line %d: text of %s is empty" % (number, key))
        # DOWNLOADING is followed directly by a file path, so it may end
        # with spaces; any other text with outer white space is a slip.
        inner = value.rstrip(" ") if key == "DOWNLOADING" else value
        if inner != inner.strip():
            problems.append("line %d: text of %s starts or ends with white space" % (number, key))
        if key in texts:
            problems.append("line %d: %s defined again" % (number, key))
        texts[key] = value
    return texts, problems


def shortcut(text):
    return text.split("\t", 1)[1] if "\t" in text else ""


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "Language")
    english_path = os.path.join(folder, "English.txt")
    if not os.path.isfile(english_path):
        print("%s: missing" % english_path)
        return 1
    english, problems = parse(english_path)
    failed = False
    if problems:
        failed = True
        for p in problems:
            print("English.txt: %s" % p)
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".txt"))
    for name in names:
        if name == "English.txt":
            continue
        texts, problems = parse(os.path.join(folder, name))
        # A file that cannot be read at all has no keys worth listing.
        for key in english if texts else []:
            if key not in texts:
                problems.append("missing key %s" % key)
                continue
            if shortcut(texts[key]) != shortcut(english[key]):
                problems.append("%s: shortcut %r, English has %r"
                                % (key, shortcut(texts[key]), shortcut(english[key])))
            if PLACEHOLDER.findall(texts[key]) != PLACEHOLDER.findall(english[key]):
                problems.append("%s: placeholders differ from English" % key)
        for key in texts:
            if key not in english:
                problems.append("unknown key %s" % key)
        for p in problems:
            print("%s: %s" % (name, p))
        failed = failed or bool(problems)
    if not failed:
        print("%d language files, %d keys each: all fine" % (len(names), len(english)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
