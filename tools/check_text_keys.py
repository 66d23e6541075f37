#!/usr/bin/env python3
"""Every text key the game asks for has a text in the shipped language file.

A key is a word of letters, digits and underscores with at least one underscore
("GAME_OVER_TXT", "shop_welcome"); a text with a blank or without an underscore is shown as
it stands and needs none. The keys come from
  - the panels (data/**/*.ui): their Text fields (a Tip names a widget of the tips panel);
  - the tables (data/**/*.lua): the fields the game shows as text, and the texts of the
    actions that show a message (SHOW_HINT, SET_TOOLTIP and the like carry theirs in Var1);
  - the code (src/, hom/, game/, cutscene/): the quoted words handed to the calls that show
    or look up a text, and what the functions named Get...Text return;
  - the minigames on the generic panel (UIType "ui_generic" in infos/minigames.lua): their
    goal line, the minigame's name + "_GOAL".
A key the language file lacks would reach the screen as it is written: the check names
every such key with the place that asks for it and fails.

  check_text_keys.py [<source folder>]
"""
import glob
import os
import re
import sys

KEY = re.compile(r"^[A-Za-z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)+$")
# Fields of the panels and tables whose value is drawn as a text.
TEXT_FIELDS = ("Text", "Title", "Caption", "Header", "Body", "Description", "Desc",
               "Tooltip", "LocationName", "LocationDesc", "Plural", "CombineFailed",
               "Message", "Label", "FailTooltip", "Clue")
FIELD = re.compile(r"\b(%s)\s*=\s*\"((?:[^\"\\]|\\.)*)\"" % "|".join(TEXT_FIELDS))
# The actions whose first value is a message a player reads.
MESSAGE_ACTIONS = ("SHOW_HINT", "SET_TOOLTIP", "SHOW_TOOLTIP", "SHOW_MESSAGE")
ACTION = re.compile(r"\{[^{}]*Action\s*=\s*\"(%s)\"[^{}]*\}" % "|".join(MESSAGE_ACTIONS))
VAR1 = re.compile(r"\bVar1\s*=\s*\"((?:[^\"\\]|\\.)*)\"")
# The calls of the code that show a text or look one up by its key (LocalText is not one: it
# shows its own English text when the key has none).
TEXT_CALLS = ("ShowPrompt", "ShowSettingsPrompt", "ShowAppPrompt", "ShowYesNo", "ShowMessage",
              "ShowTooltip", "GetString", "SetText", "SetTextW", "AppendText",
              "AppendTextW", "ShowPopup", "ShowNotice")
CALL = re.compile(r"\b(%s)\s*\(" % "|".join(TEXT_CALLS))
LITERAL = re.compile(r"u?8?\"((?:[^\"\\]|\\.)*)\"")
GENERIC_ROW = re.compile(r"\{\s*Name\s*=\s*\"([^\"]+)\"[^{}]*\bUIType\s*=\s*\"ui_generic\"")
GETTER = re.compile(r"\bGet[A-Za-z]*Text\s*\(\s*\)[^{;]*\{\s*return\s+u?\"([^\"]*)\"")


def language_keys(path):
    keys = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                key, tab, text = line.partition("\t")
                if tab and text.strip():
                    keys.add(key)
    return keys


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def call_arguments(text, open_paren):
    """The text between a call's parentheses (balanced, outside quotes)."""
    depth = 0
    i = open_paren
    quoted = False
    while i < len(text):
        c = text[i]
        if quoted:
            if c == "\\":
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return text[open_paren + 1:i]
        i += 1
    return ""


def strip_comments(code):
    code = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), code, flags=re.S)
    return re.sub(r"//[^\n]*", "", code)


def asked_keys(root):
    """(key, where) for every key the data and the code ask for."""
    asked = []
    data = os.path.join(root, "data")
    for path in sorted(glob.glob(os.path.join(data, "**", "*.ui"), recursive=True) +
                       glob.glob(os.path.join(data, "**", "*.lua"), recursive=True)):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = re.sub(r"--[^\n]*", "", f.read())
        rel = os.path.relpath(path, root)
        for m in FIELD.finditer(text):
            asked.append((m.group(2), "%s:%d %s" % (rel, line_of(text, m.start()), m.group(1))))
        for m in ACTION.finditer(text):
            v = VAR1.search(m.group(0))
            if v:
                asked.append((v.group(1), "%s:%d %s" % (rel, line_of(text, m.start()),
                                                         m.group(1))))
        if rel.endswith(os.path.join("infos", "minigames.lua")):
            for m in GENERIC_ROW.finditer(text):
                asked.append((m.group(1) + "_GOAL", "%s:%d goal line" % (
                    rel, line_of(text, m.start()))))
    for folder in ("src", "hom", "game", "cutscene"):
        for path in sorted(glob.glob(os.path.join(root, folder, "**", "*.cpp"), recursive=True) +
                           glob.glob(os.path.join(root, folder, "**", "*.h"), recursive=True)):
            with open(path, encoding="utf-8", errors="replace") as f:
                code = strip_comments(f.read())
            rel = os.path.relpath(path, root)
            for m in CALL.finditer(code):
                args = call_arguments(code, m.end() - 1)
                for lit in LITERAL.finditer(args):
                    asked.append((lit.group(1), "%s:%d %s" % (rel, line_of(code, m.start()),
                                                               m.group(1))))
            for m in GETTER.finditer(code):
                asked.append((m.group(1), "%s:%d" % (rel, line_of(code, m.start()))))
    return [(k, w) for k, w in asked if KEY.match(k)]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    known = language_keys(os.path.join(root, "data", "localization", "english.txt"))
    missing = [(k, w) for k, w in asked_keys(root) if k not in known]
    for key, where in missing:
        print("%s: the key %s has no text in data/localization/english.txt" % (where, key))
    if missing:
        print("%d keys would reach the screen as they are written" % len(missing))
        return 1
    print("every key asked for has a text")
    return 0


if __name__ == "__main__":
    sys.exit(main())
