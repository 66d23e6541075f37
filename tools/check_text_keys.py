#!/usr/bin/env python3
"""Every text key the game asks for has a text in the shipped language file, and the table
the game loads (english.bin) is the one the list (english.txt) builds.

A key is a word of letters, digits and underscores with at least one underscore
("GAME_OVER_TXT", "shop_welcome"), or one capitalised word ("CLOSE", "OK"); a text with a
blank is shown as it stands and needs none. The keys come from
  - the panels (data/**/*.ui): their Text fields (a Tip names a widget of the tips panel);
  - the tables (data/**/*.lua): the fields the game shows as text (tooltips, refusal and
    requisite texts, dialog lines and options, guide and help pages, journal, summaries),
    and the texts of the actions that show a message (SHOW_HINT, SET_TOOLTIP and the like
    carry theirs in Var1);
  - the rows whose name is shown: chapters, events, games, shop items (and name + "_DESC"),
    goal groups (and a goal's name + "_longdesc"), achievements' headers and bodies (and
    + "_2" ... for each further level);
  - the minigames: on the generic panel (UIType "ui_generic") the goal line, name +
    "_GOAL"; on the hidden-object list panel the items of their list; a Simon-says row's
    messages, name + "_SIMONSAYS_START_MSG" and the like; a picky customer's clues, item +
    "_CLUE_1" to "_3";
  - the languages: the name of each localization/*.bin; the guide's pictures: the picture's
    name, the title of its popup; the rooms' text items: their Image field;
  - the code (src/, hom/, game/, cutscene/) and the Lua scripts: the quoted words handed to
    the calls that show or look up a text, the constants that name texts (kCloseText,
    kMessages[]), what the functions named Get...Text return, and the keys built from a
    quoted prefix ("FOUND_ALL_" + name): some key of the language file must start with it.
A key the language file lacks would reach the screen as it is written: the check names
every such key with the place that asks for it and fails.

  check_text_keys.py [<source folder>]
"""
import glob
import os
import re
import sys

KEY = re.compile(r"^[A-Za-z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)+$|^[A-Z][A-Z0-9]+$")
# Fields of the panels and tables whose value is drawn as a text.
TEXT_FIELDS = ("Text", "Title", "Caption", "Header", "Body", "Description", "Desc",
               "Tooltip", "LocationName", "LocationDesc", "Plural", "CombineFailed",
               "Message", "Label", "FailTooltip", "Clue", "RequisiteString", "FailString",
               "TextBubble", "OptionText[0-9]*", "GroupName", "Chapter")
FIELD = re.compile(r"\b(%s)\s*=\s*\"((?:[^\"\\]|\\.)*)\"" % "|".join(TEXT_FIELDS))
# Tables whose rows' names are shown as texts, and the further keys a row's name makes.
NAMED_ROWS = {"chapters.lua": ("",), "events.lua": ("",), "gamedata.lua": ("",),
              "shopitems.lua": ("", "_DESC"), "goals.lua": ("_longdesc",)}
ROW = re.compile(r"\{[^{}]*\}")
ROW_FIELD = re.compile(r"\b([A-Za-z]+)\s*=\s*(\"((?:[^\"\\]|\\.)*)\"|[0-9]+)")
TEXT_ITEM = re.compile(r"\bName\s*=\s*\"[^\"]*\[font:[^\"]*\"\s*,\s*Image\s*=\s*\"([^\"]+)\"")
SIMON_MESSAGES = ("START", "CORRECT", "WRONG", "WIN", "READY")
# The code's constants that name texts; a quoted word ending in "_" that a text call or a
# text getter adds to is the prefix of the keys it builds.
CONSTANT = re.compile(r"\bk[A-Za-z0-9]*(?:Text|Texts|Message|Messages|Msg)\b[^=;(]*="
                      r"([^;]*);")
GETTER_PREFIX = re.compile(r"\bGet[A-Za-z]*Text\s*\([^)]*\)[^{;]*\{[^}]*?\breturn\s+\"([A-Za-z][A-Za-z0-9]*"
                           r"(?:_[A-Za-z0-9]+)*_)\"\s*\+")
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
        asked += row_keys(root, rel, text)
        if rel.endswith(".lua"):
            asked += code_keys(rel, text)
    for folder in ("src", "hom", "game", "cutscene"):
        for path in sorted(glob.glob(os.path.join(root, folder, "**", "*.cpp"), recursive=True) +
                           glob.glob(os.path.join(root, folder, "**", "*.h"), recursive=True)):
            with open(path, encoding="utf-8", errors="replace") as f:
                code = strip_comments(f.read())
            asked += code_keys(os.path.relpath(path, root), code)
    asked = [(k, w) for k, w in asked if KEY.match(k) or k.endswith("_")]
    # The guide's picture popup is titled by the picture's name; a text item of a room shows
    # its Image field.
    for row in table_rows(root, "guide_images.lua"):
        if row.get("Image"):
            asked.append((row["Image"], "data/infos/guide_images.lua: a picture's title"))
    for path in sorted(glob.glob(os.path.join(data, "rooms", "*.lua"))):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = re.sub(r"--[^\n]*", "", f.read())
        for m in TEXT_ITEM.finditer(text):
            if KEY.match(m.group(1)):
                    asked.append((m.group(1), "%s:%d text item" % (
                    os.path.relpath(path, root), line_of(text, m.start()))))
    # The language chooser shows each language by its name.
    for path in sorted(glob.glob(os.path.join(data, "localization", "*.bin"))):
        asked.append((os.path.basename(path)[:-4], "%s: the language's name" % os.path.relpath(
            path, root)))
    return asked


def code_keys(rel, code):
    """The keys a source file (C++ or Lua) asks for."""
    asked = []
    for m in CALL.finditer(code):
        args = call_arguments(code, m.end() - 1)
        for lit in LITERAL.finditer(args):
            asked.append((lit.group(1), "%s:%d %s" % (rel, line_of(code, m.start()),
                                                       m.group(1))))
    for m in GETTER_PREFIX.finditer(code):
        asked.append((m.group(1), "%s:%d a key built on the prefix" % (
            rel, line_of(code, m.start()))))
    for m in GETTER.finditer(code):
        asked.append((m.group(1), "%s:%d" % (rel, line_of(code, m.start()))))
    for m in CONSTANT.finditer(code):
        for lit in LITERAL.finditer(m.group(1)):
            asked.append((lit.group(1), "%s:%d constant" % (rel, line_of(code, m.start()))))
    return asked


def table_rows(root, name):
    """The rows of a table file of data/infos as dictionaries of their quoted fields."""
    path = os.path.join(root, "data", "infos", name)
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = re.sub(r"--[^\n]*", "", f.read())
    return [dict((m.group(1), m.group(3) if m.group(3) is not None else m.group(2))
                 for m in ROW_FIELD.finditer(row.group(0))) for row in ROW.finditer(text)]


def row_keys(root, rel, text):
    """The keys the rows of a table ask for by their names."""
    asked = []
    base = os.path.basename(rel)
    if os.path.dirname(rel) != os.path.join("data", "infos"):
        return asked
    for row in ROW.finditer(text):
        fields = dict((m.group(1), m.group(3) if m.group(3) is not None else m.group(2))
                      for m in ROW_FIELD.finditer(row.group(0)))
        where = "%s:%d" % (rel, line_of(text, row.start()))
        name = fields.get("Name", "")
        for suffix in NAMED_ROWS.get(base, ()):
            if name:
                asked.append((name + suffix, where + " row name"))
        if base == "achievements.lua":
            levels = int(fields.get("Levels", "1") or 1)
            for field in ("Header", "Body"):
                for level in range(2, levels + 1):
                    if fields.get(field):
                        asked.append(("%s_%d" % (fields[field], level),
                                      where + " %s of level %d" % (field, level)))
        if base == "minigames.lua" and name:
            if fields.get("UIType") == "ui_simonsays":
                for message in SIMON_MESSAGES:
                    asked.append(("%s_SIMONSAYS_%s_MSG" % (name, message),
                                  where + " Simon-says message"))
            shows_list = fields.get("UIPanel") == "minigame_ho" or fields.get("UIType") == "ui_ho"
            clues = fields.get("UIType") == "ui_pickycustomer"
            if (shows_list or clues) and fields.get("ItemList"):
                groups = set(r.get("Name") for r in table_rows(root, "groups.lua"))
                for item in table_rows(root, "itemlist.lua"):
                    if item.get("Name") != fields["ItemList"] or not item.get("Item"):
                        continue
                    if clues:
                        for k in range(1, 4):
                            asked.append(("%s_CLUE_%d" % (item["Item"], k), where + " clue"))
                    elif item["Item"] not in groups:
                        asked.append((item["Item"], where + " list of " + fields["ItemList"]))
    return asked


def built_table_differs(root):
    """Each language table that is not what its list builds."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_localization
    stale = []
    for source in sorted(glob.glob(os.path.join(root, "data", "localization", "*.txt"))):
        target = source[:-4] + ".bin"
        built = make_localization.build(source)
        if not os.path.exists(target) or open(target, "rb").read() != built:
            stale.append(os.path.relpath(target, root))
    return stale


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    known = language_keys(os.path.join(root, "data", "localization", "english.txt"))
    missing = []
    for key, where in asked_keys(root):
        if key.endswith("_"):
            if not any(k.startswith(key) for k in known):
                missing.append((key + "...", where))
        elif key not in known:
            missing.append((key, where))
    for key, where in missing:
        print("%s: the key %s has no text in data/localization/english.txt" % (where, key))
    stale = built_table_differs(root)
    for path in stale:
        print("%s is not what tools/make_localization.py builds from its list: run it" % path)
    if missing:
        print("%d keys would reach the screen as they are written" % len(missing))
    if missing or stale:
        return 1
    print("every key asked for has a text")
    return 0


if __name__ == "__main__":
    sys.exit(main())
