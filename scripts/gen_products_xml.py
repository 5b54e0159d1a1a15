#!/usr/bin/env python3
"""Writes songdb/resources/Products.xml, the product database built into the
editor.

The products, versions, chunk versions and banks are the ones the editor
supports. The factory style, style bank and voice-processor preset names are
placeholders made up from the bank and position ("Style 03-17",
"Voice Preset 042"); only their number per product is meaningful. Run from
anywhere:

  python3 scripts/gen_products_xml.py
"""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "songdb", "resources", "Products.xml")

SET_PATH = "C:\\STARTUP\\ALL"
LOADERS = {0: "", 1: "Q7M1C", 2: "Q7M2C", 3: "Q7M3C"}

# Styles: (bank name, RMGroupName, Alias or None, first, last, positions,
#          bankOffset, baseName, SET or None, with factory names)
# Pads: (first, last, positions, baseName) or None
# Vocal processor: (first, last, positions, baseName, Folder, NAMES bank
#                   name, factory preset count) or None
def bank(name, styles, pads=None, tunedeck=False, vocalproc=None, comment=None):
    return dict(name=name, styles=styles, pads=pads, tunedeck=tunedeck,
                vocalproc=vocalproc, comment=comment)


def sibe_banks(vp_names):
    return [
        bank("Factory", ("Factory", None, 0, 14, 40, 0, "BANK", SET_PATH, True),
             pads=(0, 19, 32, "BANK"),
             vocalproc=(0, 0, 128, "VPPRESET", "GLOBAL", "Factory", vp_names) if vp_names else None),
        bank("Favorite", ("Custom", None, 15, 26, 40, -5, "FAVORITE", SET_PATH, False)),
        bank("User", ("User", None, 27, 29, 40, 10, "USER", SET_PATH, False),
             pads=(20, 29, 32, "USER"), tunedeck=True),
    ]


def tulk_banks():
    return [
        bank("Factory", ("Factory", None, 0, 16, 32, 0, "BANK", SET_PATH, True),
             pads=(0, 19, 32, "BANK"),
             vocalproc=(0, 0, 128, "VPPRESET", "GLOBAL", "Factory", 40)),
        bank("User", ("User", None, 17, 19, 32, 0, "USER", SET_PATH, False),
             pads=(20, 29, 32, "USER"), tunedeck=True),
        bank("Favorite", ("Custom", None, 20, 29, 32, 0, "FAVORITE", SET_PATH, False)),
    ]


def agnor_banks(with_pads):
    return [
        bank("Factory", ("Factory", None, 0, 14, 40, 0, "BANK", SET_PATH, True),
             pads=(0, 19, 32, "BANK") if with_pads else None),
        bank("Favorite", ("Custom", None, 15, 22, 40, -5, "FAVORITE", SET_PATH, False)),
        bank("User", ("User", None, 23, 25, 40, 6, "USER", SET_PATH, False),
             pads=(20, 27, 32, "USER") if with_pads else None, tunedeck=True),
    ]


# (name, version, vocal processor, INDEX (v, r), TDSONG (v, r),
#  TDLIST (v, r, shownName), PERFMAN (v, r), generation, shownQSPName,
#  factory style names, banks)
PRODUCTS = [
    ("Rova", "v1.0", True, (1, 1), (0, 3), (0, 3, "set"), (2, 0), 3, "set", 504, [
        bank("Factory", ("Factory", "SYSTEM_ROOT", 0, 12, 48, 0, "BANK", SET_PATH, True),
             pads=(0, 19, 48, "BANK"),
             vocalproc=(0, 0, 128, "BANK", "VOICEPRESET", "Factory", 68)),
        bank("Favorite", ("Custom", "SYSTEM_ROOT", 13, 22, 48, -7, "FAVORITE", SET_PATH, False)),
        bank("User", ("User", "SYSTEM_ROOT", 23, 25, 48, 6, "USER", SET_PATH, False),
             pads=(20, 29, 48, "USER"), tunedeck=True,
             vocalproc=(1, 1, 128, "USER", "GLOBAL", "User", 0)),
        bank("Direct:Favorite", ("@Custom", "Direct1", 26, 35, 48, 6, "FAVORITE", "", False)),
        bank("Direct:User", ("@User", "Direct1", 36, 38, 48, 19, "USER", "", False)),
    ]),
    ("Sibe v1.1", "v1.1x", True, (1, 0), (0, 0), (0, 1, "custom"), (1, 0), 1, "QSP", 420,
     sibe_banks(71)),
    ("SibeLe", "v1.0", True, (1, 1), (0, 1), (0, 1, "custom"), (1, 0), 2, "QSP", 400,
     sibe_banks(40)),
    ("Tulk", "v2.x", True, (0, 0), (0, 0), (0, 0, "custom"), (0, 2), 0, "QSP", 380,
     tulk_banks()),
    ("Umbo v3", "v3.x", True, (0, 0), (0, 0), (0, 0, "custom"), (0, 2), 0, "QSP", 390, [
        bank("Factory", ("Factory", None, 0, 15, 32, 0, "BANK", SET_PATH, True),
             pads=(0, 19, 32, "BANK"),
             vocalproc=(0, 0, 128, "VPPRESET", "GLOBAL", "Factory", 74)),
        bank("User", ("User", None, 17, 19, 32, 0, "USER", SET_PATH, False),
             pads=(20, 29, 32, "USER"), tunedeck=True),
        bank("DirectFD", ("DirectFD", None, 20, 22, 32, 0, "UNUSED", None, False)),
        bank("DirectHD", ("DirectHD", None, 23, 31, 32, 0, "UNUSED", None, False),
             comment="Stands for the hard-disk banks of the instrument; never loaded."),
        bank("EXB", ("EXB", None, 64, 65, 64, 0, "EXB", None, False),
             comment="Stands for the expansion banks of the instrument; never loaded."),
    ]),
    ("Verna", "v1.0", True, (1, 1), (0, 1), (0, 1, "custom"), (1, 0), 2, "QSP", 400,
     sibe_banks(40)),
    ("Wiska", "1.00", True, (0, 0), (0, 0), (0, 0, "custom"), (0, 2), 0, "QSP", 380,
     tulk_banks()),
    ("Xenta v1.1", "v1.1x", False, (1, 1), (0, 1), (0, 1, "custom"), (1, 0), 2, "QSP", 420,
     sibe_banks(0)),
    ("Yorla/Zemba", "v", False, (0, 0), (0, 0), (0, 0, "custom"), (0, 2), 0, "QSP", 316, [
        bank("Factory", ("Factory", None, 0, 13, 32, 0, "BANK", SET_PATH, True),
             pads=(0, 19, 32, "BANK")),
        bank("User", ("User", None, 14, 15, 32, -3, "USER", SET_PATH, False),
             pads=(20, 29, 32, "USER"), tunedeck=True),
    ]),
    ("Agnor", "v1.0", False, (1, 1), (0, 1), (0, 1, "custom"), (1, 0), 2, "QSP", 430,
     agnor_banks(True)),
    ("Fjorvane", "v1.0", False, (1, 1), (0, 1), (0, 1, "custom"), (1, 0), 2, "QSP", 431,
     agnor_banks(False)),
]

STYLE_NAMES_TOTAL = 4471
VP_NAMES_TOTAL = 373


def attrs(pairs):
    out = []
    for key, value in pairs:
        text = str(value)
        for a, b in (("&", "&amp;"), ("<", "&lt;"), (">", "&gt;"), ('"', "&quot;")):
            text = text.replace(a, b)
        out.append(f' {key}="{text}"')
    return "".join(out)


def yes_no(flag):
    return "yes" if flag else "no"


def style_names(lines, indent, banks, count):
    """Spreads `count` names over the banks, earlier banks taking one more."""
    base, extra = divmod(count, banks)
    lines.append(f"{indent}<NAMES>")
    for b in range(banks):
        lines.append(f'{indent}  <BANK{attrs([("value", b), ("name", f"Style Bank {b + 1:02d}")])}>')
        for p in range(base + (1 if b < extra else 0)):
            lines.append(f'{indent}    <POSITION{attrs([("value", p), ("name", f"Style {b + 1:02d}-{p + 1:02d}")])}/>')
        lines.append(f"{indent}  </BANK>")
    lines.append(f"{indent}</NAMES>")


def write_bank(lines, b, factory_style_names):
    i = "        "
    lines.append(f'{i}<BANK{attrs([("name", b["name"])])}>')
    if b["comment"]:
        lines.append(f'{i}  <!-- {b["comment"]} -->')
    (group, alias, first, last, positions, offset, base_name, set_path,
     with_names) = b["styles"]
    style = [("RMGroupName", group)]
    if alias is not None:
        style.append(("Alias", alias))
    style += [("bankFrom", first), ("bankTo", last), ("posCount", positions)]
    file_attrs = [("bankOffset", offset), ("baseName", base_name)]
    if set_path is not None:
        file_attrs.append(("SET", set_path))
        if set_path:
            file_attrs.append(("Folder", "STYLE"))
    lines.append(f"{i}  <STYLES1{attrs(style)}>")
    lines.append(f"{i}    <FILE{attrs(file_attrs)}/>")
    if with_names:
        style_names(lines, i + "    ", last - first + 1, factory_style_names)
    lines.append(f"{i}  </STYLES1>")
    if b["pads"]:
        first, last, positions, base_name = b["pads"]
        lines.append(f'{i}  <PADS{attrs([("RMGroupName", b["name"]), ("bankFrom", first), ("bankTo", last), ("posCount", positions)])}>')
        lines.append(f'{i}    <FILE{attrs([("baseName", base_name), ("Folder", "PAD")])}/>')
        lines.append(f"{i}  </PADS>")
    if b["tunedeck"]:
        lines.append(f'{i}  <TUNEDECK use="yes">')
        lines.append(f'{i}    <FILE splitInBanks="yes"/>')
        lines.append(f'{i}    <SONGS bankFrom="0" bankTo="59" posCount="50"/>')
        lines.append(f'{i}    <LISTS bankFrom="0" bankTo="0" posCount="256"/>')
        lines.append(f"{i}  </TUNEDECK>")
    else:
        lines.append(f'{i}  <TUNEDECK use="no"/>')
    if b["vocalproc"]:
        first, last, positions, base_name, folder, names_bank, count = b["vocalproc"]
        lines.append(f'{i}  <VOCALPROC{attrs([("bankFrom", first), ("bankTo", last), ("posCount", positions)])}>')
        lines.append(f'{i}    <FILE{attrs([("baseName", base_name), ("Folder", folder)])}/>')
        lines.append(f"{i}    <NAMES>")
        if count:
            lines.append(f'{i}      <BANK{attrs([("value", 0), ("name", names_bank)])}>')
            for p in range(count):
                lines.append(f'{i}        <POSITION{attrs([("value", p), ("name", f"Voice Preset {p + 1:03d}")])}/>')
            lines.append(f"{i}      </BANK>")
        else:
            lines.append(f'{i}      <BANK{attrs([("value", 0), ("name", names_bank)])}/>')
        lines.append(f"{i}    </NAMES>")
        lines.append(f"{i}  </VOCALPROC>")
    lines.append(f"{i}</BANK>")


def main():
    assert sum(p[9] for p in PRODUCTS) == STYLE_NAMES_TOTAL
    assert sum(b["vocalproc"][6] for p in PRODUCTS for b in p[10] if b["vocalproc"]) == VP_NAMES_TOTAL
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Generated by scripts/gen_products_xml.py; the factory names are placeholders. -->",
             "<ORDIVO>", "  <PRODUCTS>"]
    for (name, version, vocal, index, tdsong, tdlist, perfman, generation, shown_qsp,
         factory_names, banks) in PRODUCTS:
        lines.append(f"    <PRODUCT{attrs([('name', name)])}>")
        lines.append(f'      <VOCALPROCESSOR IsPresent="{yes_no(vocal)}"/>')
        lines.append(f"      <VERSION{attrs([('name', version)])}>")
        lines.append("        <CHUNK>")
        lines.append(f'          <INDEX id="0x05" version="{index[0]}" release="{index[1]}"/>')
        lines.append(f'          <PERFMAN{attrs([("version", perfman[0]), ("release", perfman[1]), ("loader", LOADERS[generation]), ("shownQSPName", shown_qsp)])}/>')
        lines.append(f'          <TDSONG version="{tdsong[0]}" release="{tdsong[1]}"/>')
        lines.append(f'          <TDLIST{attrs([("version", tdlist[0]), ("release", tdlist[1]), ("shownName", tdlist[2])])}/>')
        lines.append("        </CHUNK>")
        for b in banks:
            write_bank(lines, b, factory_names)
        lines.append("      </VERSION>")
        lines.append("    </PRODUCT>")
    lines += ["  </PRODUCTS>", "</ORDIVO>", ""]
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
