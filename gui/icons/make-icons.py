#!/usr/bin/env python3
"""Draws the window's glyphs: one 16x16 SVG per icon name, in one style.

Status icons are a disc coloured by the object's own state, with a badge per
state found among its children; locks, object kinds and commands are simple
line glyphs. Run it from anywhere: it writes next to itself. The SVGs are
committed; run it again after changing a glyph or adding a name.
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
INK = "#3c4650"
COLOURS = {"Unchanged": "#9aa4ad", "New": "#3aa757", "Modified": "#e08a1e",
           "Deleted": "#d23c3c", "Excluded": "#7d7d7d", "Error": "#d23c3c"}


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" '
            'viewBox="0 0 16 16" fill="none" stroke-linecap="round" '
            'stroke-linejoin="round">\n' + body + '</svg>\n')


def disc(colour, hollow=False):
    if hollow:
        return f'  <circle cx="7" cy="7" r="5" fill="#ffffff" stroke="{colour}" stroke-width="2"/>\n'
    return f'  <circle cx="7" cy="7" r="5.5" fill="{colour}" stroke="{INK}" stroke-width="0.6"/>\n'


def badges(states):
    # Up to three badges along the right and bottom edges.
    spots = [(13, 13), (13, 8.5), (8.5, 13)]
    out = ""
    for (x, y), state in zip(spots, states):
        out += (f'  <circle cx="{x}" cy="{y}" r="2.6" fill="{COLOURS[state]}" '
                'stroke="#ffffff" stroke-width="0.8"/>\n')
    return out


def status(name):
    m = re.fullmatch(r"I_WED(Unchanged|New|Modified)(?:With(.*?)Child(Error)?)?(2?)", name)
    if not m:
        return None
    own, children, error, second = m.groups()
    states = re.findall(r"New|Modified|Deleted|Excluded", children or "") + (["Error"] if error else [])
    return svg(disc(COLOURS[own], hollow=bool(second)) + badges(states))


def glyph(body, stroke=INK, width=1.3):
    return svg(f'  <g stroke="{stroke}" stroke-width="{width}">\n{body}  </g>\n')


def cube(fill):
    return (f'    <path d="M8 2 L13.5 5 L13.5 11 L8 14 L2.5 11 L2.5 5 Z" fill="{fill}"/>\n'
            '    <path d="M2.5 5 L8 8 L13.5 5 M8 8 L8 14"/>\n')


def lock(colour, shut=True):
    shackle = "M5 7 V5 a3 3 0 0 1 6 0 V7" if shut else "M5 7 V5 a3 3 0 0 1 6 0"
    return glyph(f'    <path d="{shackle}"/>\n'
                 f'    <rect x="3.5" y="7" width="9" height="7" rx="1" fill="{colour}"/>\n')


def magnifier(sign):
    bar = '<path d="M4.5 6.5 H8.5"/>'
    if sign == "+":
        bar += '<path d="M6.5 4.5 V8.5"/>'
    return glyph(f'    <circle cx="6.5" cy="6.5" r="4" fill="#ffffff"/>\n    {bar}\n'
                 '    <path d="M9.5 9.5 L14 14" stroke-width="2"/>\n')


def sheets(bolt=False):
    body = ('    <rect x="2.5" y="2.5" width="7" height="9" fill="#ffffff"/>\n'
            '    <rect x="6.5" y="4.5" width="7" height="9" fill="#dbe8f7"/>\n')
    if bolt:
        body += '    <path d="M11 1 L9 4 H12 L10 7" stroke="#e0a800"/>\n'
    return glyph(body)


def branch(bolt=False):
    body = ('    <circle cx="4" cy="3.5" r="1.6" fill="#ffffff"/>\n'
            '    <circle cx="4" cy="12.5" r="1.6" fill="#ffffff"/>\n'
            '    <circle cx="12" cy="6" r="1.6" fill="#dbe8f7"/>\n'
            '    <path d="M4 5 V11 M4 9 C4 7 12 9 12 7.6"/>\n')
    if bolt:
        body += '    <path d="M14 9 L12 12 H15 L13 15" stroke="#e0a800"/>\n'
    return glyph(body)


def letter(text, colour="#2b6cb0", bolt=False):
    body = (f'    <rect x="1.5" y="1.5" width="13" height="13" rx="2.5" fill="#ffffff"/>\n'
            f'    <text x="8" y="12" font-family="sans-serif" font-size="10" font-weight="bold" '
            f'text-anchor="middle" fill="{colour}" stroke="none">{text}</text>\n')
    if bolt:
        body += '    <path d="M14 0.5 L12 3.5 H15 L13 6.5" stroke="#e0a800"/>\n'
    return glyph(body)


def excluded(auto=False):
    dash = ' stroke-dasharray="2 1.5"' if auto else ""
    return glyph(f'    <circle cx="8" cy="8" r="5.5" fill="#eeeeee"{dash}/>\n'
                 '    <path d="M4.2 11.8 L11.8 4.2"/>\n', stroke=COLOURS["Excluded"], width=1.5)


GLYPHS = {
    "I_WEDDeleted": svg(disc(COLOURS["Deleted"]) + '  <path d="M4.5 7 H9.5" stroke="#ffffff" stroke-width="1.6"/>\n'),
    "I_WEDDeleted2": svg(disc(COLOURS["Deleted"], hollow=True)),
    "I_WEDModifiedObj": svg(disc(COLOURS["Modified"])),
    "I_WEDModifiedChild": svg(disc(COLOURS["Unchanged"]) + badges(["Modified"])),
    "I_WEDUnpropagatableObj": svg(disc(COLOURS["Unchanged"], hollow=True) + '  <path d="M3.5 10.5 L10.5 3.5" stroke="#d23c3c" stroke-width="1.4"/>\n'),
    "I_WEDUneditable": lock("#c9ced3"),
    "I_WEDChildUneditable": svg(disc(COLOURS["Unchanged"]) + '  <rect x="10" y="10" width="5" height="4.5" rx="0.8" fill="#c9ced3" stroke="#3c4650" stroke-width="0.8"/>\n'),
    "I_WEDExclude": excluded(),
    "I_WEDExcludedObj": excluded(),
    "I_WEDAutoExcludedObj": excluded(auto=True),
    "I_ModifyObj": glyph('    <path d="M3 13 L3.6 10.4 L10.8 3.2 L12.8 5.2 L5.6 12.4 Z" fill="#f6d58e"/>\n'
                         '    <path d="M9.6 4.4 L11.6 6.4"/>\n'),
    "I_PEDLockedByMe": lock("#3aa757"),
    "I_PEDLockedByOther": lock("#d23c3c"),
    # No lock: a faint open padlock, so that the column never shows a hole.
    "I_RMVEmpty": svg('  <g stroke="#d3d7db" stroke-width="1">\n'
                      '    <path d="M5 7 V5 a3 3 0 0 1 6 0"/>\n'
                      '    <rect x="3.5" y="7" width="9" height="7" rx="1"/>\n  </g>\n'),
    "I_RMVWarning": glyph('    <path d="M8 1.8 L14.6 13.8 H1.4 Z" fill="#f6d040"/>\n'
                          '    <path d="M8 6 V9.5 M8 11.6 V11.8" stroke-width="1.6"/>\n'),
    "I_RMVSTOP": glyph('    <path d="M5.3 1.5 H10.7 L14.5 5.3 V10.7 L10.7 14.5 H5.3 L1.5 10.7 V5.3 Z" fill="#d23c3c"/>\n'
                       '    <path d="M5 8 H11" stroke="#ffffff" stroke-width="2"/>\n'),
    "I_Product": glyph(cube("#9cc3ea")),
    "I_Part": glyph(cube("#f3c188")),
    "I_Instance": glyph('    <path d="M8 2 L13.5 5 L13.5 11 L8 14 L2.5 11 L2.5 5 Z" fill="#ffffff" stroke-dasharray="2 1.2"/>\n'
                        '    <path d="M5 8 H11 M9 6 L11 8 L9 10"/>\n'),
    "I_Representation": glyph('    <path d="M2.5 13.5 L8 2.5 L13.5 13.5 Z" fill="#b9e0c2"/>\n'),
    "I_RepInstance": glyph('    <path d="M2.5 13.5 L8 2.5 L13.5 13.5 Z" fill="#ffffff" stroke-dasharray="2 1.2"/>\n'),
    "I_Port": glyph('    <circle cx="8" cy="8" r="5.5" fill="#ffffff"/>\n'
                    '    <circle cx="8" cy="8" r="2" fill="#3c4650"/>\n'),
    "I_Connection": glyph('    <circle cx="5.5" cy="8" r="3.5"/>\n    <circle cx="10.5" cy="8" r="3.5"/>\n'),
    "I_Constraint": glyph('    <path d="M2.5 13.5 H13.5 M4 13.5 L12 3"/>\n    <path d="M8 13.5 a4 4 0 0 0 -1.6 -3.2"/>\n'),
    "I_QPDNavProduct": glyph(cube("#9cc3ea") + '    <path d="M11 1.5 H14.5 V5" stroke="#2b6cb0"/>\n'),
    "I_QPDNavProductDocument": glyph('    <path d="M3.5 1.5 H10 L12.5 4 V14.5 H3.5 Z" fill="#ffffff"/>\n'
                                     '    <path d="M5.5 7 H10.5 M5.5 9.5 H10.5 M5.5 12 H8.5"/>\n'),
    "I_WEDZoom": magnifier("+"),
    "I_WEDZoomOut": magnifier("-"),
    "I_WEDFilter": glyph('    <path d="M2 2.5 H14 L9.5 8 V13.5 L6.5 12 V8 Z" fill="#dbe8f7"/>\n'),
    "I_WEDExcludeFromScope2": glyph('    <circle cx="8" cy="8" r="5.5" fill="#ffffff"/>\n'
                                    '    <path d="M5 8 H11" stroke="#d23c3c" stroke-width="1.8"/>\n'),
    "I_WEDRestoreInScope": glyph('    <circle cx="8" cy="8" r="5.5" fill="#ffffff"/>\n'
                                 '    <path d="M5 8 H11 M8 5 V11" stroke="#3aa757" stroke-width="1.8"/>\n'),
    "I_WEDSelectAll": glyph('    <rect x="2.5" y="2.5" width="11" height="11" stroke-dasharray="2 1.5"/>\n'
                            '    <path d="M5 8 L7 10 L11 6" stroke="#2b6cb0" stroke-width="1.6"/>\n'),
    "I_WEDLogInfo": glyph('    <circle cx="8" cy="8" r="6" fill="#dbe8f7"/>\n'
                          '    <path d="M8 7 V11.5 M8 4.6 V4.8" stroke-width="1.8"/>\n'),
    "I_Promote": glyph('    <path d="M8 13.5 V3 M4 7 L8 3 L12 7" stroke="#3aa757" stroke-width="1.8"/>\n'),
    "I_MinorVersion": letter("v"),
    "I_MajorVersion": letter("V"),
    "I_RevisionImmediate": letter("V", bolt=True),
    "I_WEDPLMCopy": sheets(),
    "I_DuplicateImmediate": sheets(bolt=True),
    "I_Evolution": branch(),
    "I_WEDPLMEvolution": branch(),
    "I_EvolutionImmediate": branch(bolt=True),
    "I_FrmCenterGraph": glyph('    <circle cx="8" cy="8" r="5.5"/>\n    <circle cx="8" cy="8" r="1.5" fill="#3c4650"/>\n'
                              '    <path d="M8 0.8 V3 M8 13 V15.2 M0.8 8 H3 M13 8 H15.2"/>\n'),
    "I_FrmReframeOn": glyph('    <path d="M2 5.5 V2 H5.5 M10.5 2 H14 V5.5 M14 10.5 V14 H10.5 M5.5 14 H2 V10.5"/>\n'
                            '    <rect x="5.5" y="5.5" width="5" height="5" fill="#dbe8f7"/>\n'),
}

NAMES = """I_Connection I_Constraint I_DuplicateImmediate I_Evolution I_EvolutionImmediate
I_FrmCenterGraph I_FrmReframeOn I_Instance I_MajorVersion I_MinorVersion I_ModifyObj
I_PEDLockedByMe I_PEDLockedByOther I_Part I_Port I_Product I_Promote I_QPDNavProduct
I_QPDNavProductDocument I_RMVEmpty I_RMVSTOP I_RMVWarning I_RepInstance I_Representation
I_RevisionImmediate I_WEDAutoExcludedObj I_WEDChildUneditable I_WEDDeleted I_WEDDeleted2
I_WEDExclude I_WEDExcludeFromScope2 I_WEDExcludedObj I_WEDFilter I_WEDLogInfo I_WEDModified
I_WEDModifiedChild I_WEDModifiedObj I_WEDModifiedWithChildError I_WEDModifiedWithDeletedChild
I_WEDModifiedWithDeletedChild2 I_WEDModifiedWithExcludedChild
I_WEDModifiedWithExcludedDeletedChild I_WEDModifiedWithExcludedDeletedNewChild
I_WEDModifiedWithExcludedNewChild I_WEDModifiedWithNewChild I_WEDModifiedWithNewDeletedChild
I_WEDModifiedWithNewDeletedChild2 I_WEDNew I_WEDNewWithChildError I_WEDNewWithExcludedChild
I_WEDNewWithExcludedModifiedChild I_WEDNewWithModifiedChild I_WEDPLMCopy I_WEDPLMEvolution
I_WEDRestoreInScope I_WEDSelectAll I_WEDUnchanged I_WEDUnchangedWithChildError
I_WEDUnchangedWithDeletedChild I_WEDUnchangedWithDeletedChild2
I_WEDUnchangedWithDeletedExcludedChild I_WEDUnchangedWithModifiedChild
I_WEDUnchangedWithModifiedDeletedChild I_WEDUnchangedWithModifiedDeletedChild2
I_WEDUnchangedWithModifiedExcludedChild I_WEDUnchangedWithModifiedExcludedDeletedChild
I_WEDUnchangedWithNewChild I_WEDUnchangedWithNewDeletedChild I_WEDUnchangedWithNewDeletedChild2
I_WEDUnchangedWithNewModifiedChild I_WEDUnchangedWithNewModifiedDeletedChild
I_WEDUnchangedWithNewModifiedDeletedChild2 I_WEDUneditable I_WEDUnpropagatableObj I_WEDZoom
I_WEDZoomOut""".split()

# A glyph whose icon name would read ambiguously as a file name is stored
# under a name of what it draws; gui/CMakeLists.txt gives it back its icon
# name in the resources (keep the two lists alike).
FILE_NAMES = {"I_Part": "I_SolidComponent"}

for name in NAMES:
    text = GLYPHS.get(name) or status(name)
    if text is None:
        raise SystemExit(f"no glyph for {name}")
    with open(os.path.join(HERE, FILE_NAMES.get(name, name) + ".svg"), "w") as f:
        f.write(text)
print(f"{len(NAMES)} glyphs")
