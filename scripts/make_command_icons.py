#!/usr/bin/env python3
"""Draws the menu and toolbar icons (data/icons/*.svg) and the sharp drawings of the template's
category pictograms (data/icons/categories/*.svg) in one style: a 20x20 grid so that lines fall on
whole pixels at the toolbar's size, 1 px outlines in one dark ink, 2 px strokes for arrows and
handles, and one small palette. Blue-framed pictures stand for groups of categories.

Usage: scripts/make_command_icons.py   (writes into data/icons beside this script's folder)

The SVG files are committed; run this after changing a drawing here. Only the standard library is
used.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
INK = "#37474f"; PAPER = "#ffffff"; LIGHT = "#eceff1"; GREY = "#90a4ae"; DARK = "#546e7a"
BLUE = "#1e6fc8"; SKY = "#cfe3f7"; RED = "#d03a30"; GREEN = "#3a8e3e"; AMBER = "#f2b01e"; BROWN = "#8d6446"
FRAME = f'<rect x="0.5" y="0.5" width="19" height="19" rx="3" fill="{SKY}" stroke="{BLUE}"/>'

def card(x=1.5, y=3.5):
    return (f'<rect x="{x}" y="{y}" width="14" height="11" rx="1" fill="{PAPER}" stroke="{INK}"/>'
            f'<rect x="{x+0.5}" y="{y+0.5}" width="13" height="3" fill="{BLUE}"/>'
            f'<path d="M{x+2} {y+6} H{x+11} M{x+2} {y+8} H{x+8}" stroke="{GREY}"/>')

def plus(cx, cy):
    return (f'<path d="M{cx-1.5} {cy-4.5} h3 v3 h3 v3 h-3 v3 h-3 v-3 h-3 v-3 h3 Z" fill="{GREEN}" stroke="{PAPER}"/>')

def pencil():
    return (f'<path d="M16.5 6.5 L19.5 9.5 L11.5 17.5 L7.5 18.5 L8.5 14.5 Z" fill="{AMBER}" stroke="{INK}" stroke-linejoin="round"/>'
            f'<path d="M8.5 14.5 L11.5 17.5" stroke="{INK}"/>'
            f'<path d="M7.5 18.5 L8 16.5 L9.5 18 Z" fill="{INK}"/>')

def page(x, y, w, h, fill=PAPER):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" stroke="{INK}"/>'

I = {}
I["document-new"] = (f'<path d="M3.5 1.5 H11.5 L15.5 5.5 V18.5 H3.5 Z" fill="{PAPER}" stroke="{INK}" stroke-linejoin="round"/>'
                     f'<path d="M11.5 1.5 V5.5 H15.5" fill="{LIGHT}" stroke="{INK}" stroke-linejoin="round"/>' + plus(14.5, 14.5))
I["document-open"] = (f'<path d="M1.5 3.5 H7.5 L9.5 5.5 H15.5 V16.5 H1.5 Z" fill="{AMBER}" stroke="{INK}" stroke-linejoin="round"/>'
                      f'<path d="M1.5 16.5 L4.5 8.5 H19.5 L15.5 16.5 Z" fill="#f8d47a" stroke="{INK}" stroke-linejoin="round"/>')
FLOPPY = (f'<path d="M2.5 2.5 H15.5 L17.5 4.5 V17.5 H2.5 Z" fill="{BLUE}" stroke="{INK}" stroke-linejoin="round"/>'
          f'<rect x="5.5" y="2.5" width="8" height="5" fill="{LIGHT}" stroke="{INK}"/>'
          f'<rect x="10" y="3.5" width="2" height="3" fill="{INK}"/>'
          f'<rect x="4.5" y="10.5" width="11" height="7" fill="{PAPER}" stroke="{INK}"/>'
          f'<path d="M6 13.5 H14 M6 15.5 H12" stroke="{GREY}"/>')
I["document-save"] = FLOPPY
I["document-save-as"] = f'<g transform="translate(-1 -1)">{FLOPPY}</g>' + pencil()
I["password"] = (f'<path d="M6 9 V6.5 A4 4 0 0 1 14 6.5 V9" fill="none" stroke="{INK}" stroke-width="2"/>'
                 f'<rect x="3.5" y="8.5" width="13" height="10" rx="1" fill="{AMBER}" stroke="{INK}"/>'
                 f'<circle cx="10" cy="12.5" r="1.5" fill="{INK}"/><rect x="9.5" y="13" width="1" height="3" fill="{INK}"/>')
I["document-print"] = (page(5.5, 1.5, 9, 6) +
                       f'<rect x="1.5" y="6.5" width="17" height="8" rx="1" fill="{GREY}" stroke="{INK}"/>'
                       f'<circle cx="15.5" cy="9" r="1" fill="{GREEN}"/>' + page(5.5, 11.5, 9, 7) +
                       f'<path d="M7 14.5 H13 M7 16.5 H11" stroke="{INK}"/>')
DOC_R = (f'<path d="M8.5 1.5 H15.5 L18.5 4.5 V18.5 H8.5 Z" fill="{PAPER}" stroke="{INK}" stroke-linejoin="round"/>'
         f'<path d="M11 8.5 H16 M11 14.5 H16" stroke="{GREY}"/>')
DOC_L = (f'<path d="M1.5 1.5 H8.5 L11.5 4.5 V18.5 H1.5 Z" fill="{PAPER}" stroke="{INK}" stroke-linejoin="round"/>'
         f'<path d="M4 8.5 H9 M4 14.5 H9" stroke="{GREY}"/>')
I["print-preview"] = (f'<path d="M2.5 1.5 H10.5 L14.5 5.5 V18.5 H2.5 Z" fill="{PAPER}" stroke="{INK}" stroke-linejoin="round"/>'
                      f'<path d="M5 7.5 H12 M5 10.5 H9 M5 13.5 H8" stroke="{GREY}"/>'
                      f'<circle cx="13" cy="13" r="3.5" fill="{SKY}" stroke="{INK}" stroke-width="2"/>'
                      f'<path d="M15.5 15.5 L18.5 18.5" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>')
I["export-pdf"] = (f'<path d="M3.5 1.5 H11.5 L15.5 5.5 V18.5 H3.5 Z" fill="{PAPER}" stroke="{INK}" stroke-linejoin="round"/>'
                   f'<path d="M11.5 1.5 V5.5 H15.5" fill="{LIGHT}" stroke="{INK}" stroke-linejoin="round"/>'
                   f'<rect x="1" y="9" width="13" height="7" rx="1" fill="{RED}"/>'
                   f'<path d="M3.5 14.5 V10.5 H5.5 V12.5 H3.5 M7.5 10.5 V14.5 H8.5 L9.5 13.5 V11.5 L8.5 10.5 Z M11.5 14.5 V10.5 H13 M11.5 12.5 H12.5" fill="none" stroke="{PAPER}"/>')
I["import"] = DOC_R + (f'<path d="M1 11 H11" stroke="{GREEN}" stroke-width="2"/>'
                       f'<path d="M8 7.5 L11.5 11 L8 14.5" fill="none" stroke="{GREEN}" stroke-width="2"/>')
I["export"] = DOC_L + (f'<path d="M9 11 H18.5" stroke="{BLUE}" stroke-width="2"/>'
                       f'<path d="M15.5 7.5 L19 11 L15.5 14.5" fill="none" stroke="{BLUE}" stroke-width="2"/>')
I["application-exit"] = (f'<rect x="2.5" y="1.5" width="10" height="17" fill="{LIGHT}" stroke="{INK}"/>'
                         f'<path d="M2.5 1.5 L8.5 3.5 V19.5 L2.5 18.5 Z" fill="{BROWN}" stroke="{INK}" stroke-linejoin="round"/>'
                         f'<path d="M9 10 H17.5" stroke="{RED}" stroke-width="2"/>'
                         f'<path d="M14.5 6.5 L18 10 L14.5 13.5" fill="none" stroke="{RED}" stroke-width="2"/>')
I["article-new"] = card() + plus(14.5, 14.5)
I["article-edit"] = card() + pencil()
I["article-delete"] = (f'<rect x="3.5" y="3.5" width="13" height="2" fill="{GREY}" stroke="{INK}"/>'
                       f'<rect x="7.5" y="1.5" width="5" height="2" fill="none" stroke="{INK}"/>'
                       f'<path d="M4.5 5.5 L5.5 18.5 H14.5 L15.5 5.5" fill="{LIGHT}" stroke="{INK}" stroke-linejoin="round"/>'
                       f'<path d="M8 8 V16 M12 8 V16" stroke="{DARK}" stroke-width="1.5"/>')
I["price-change"] = (f'<path d="M1.5 10.5 L9.5 2.5 H17.5 V10.5 L9.5 18.5 Z" fill="{AMBER}" stroke="{INK}" stroke-linejoin="round"/>'
                     f'<circle cx="14" cy="6" r="1.5" fill="{PAPER}" stroke="{INK}"/>'
                     f'<path d="M6.5 10.5 L9.5 13.5 M8.5 8.5 L11.5 11.5" stroke="{INK}"/>')
I["edit-cut"] = (f'<path d="M6 1.5 L13 13 M14 1.5 L7 13" stroke="{DARK}" stroke-width="2"/>'
                 f'<circle cx="5.5" cy="15.5" r="2.5" fill="none" stroke="{RED}" stroke-width="2"/>'
                 f'<circle cx="14.5" cy="15.5" r="2.5" fill="none" stroke="{RED}" stroke-width="2"/>')
I["edit-copy"] = (page(1.5, 1.5, 10, 12, LIGHT) + page(7.5, 6.5, 11, 12) +
                  f'<path d="M9.5 9.5 H16.5 M9.5 12.5 H16.5 M9.5 15.5 H14.5" stroke="{GREY}"/>')
I["edit-paste"] = (f'<rect x="1.5" y="2.5" width="13" height="16" rx="1" fill="{BROWN}" stroke="{INK}"/>'
                   f'<rect x="5.5" y="1.5" width="5" height="3" rx="1" fill="{GREY}" stroke="{INK}"/>'
                   + page(7.5, 7.5, 11, 11) + f'<path d="M9.5 10.5 H16.5 M9.5 13.5 H16.5 M9.5 16.5 H14.5" stroke="{GREY}"/>')
# Views of several categories at once: a blue frame around the group's picture.
I["all-articles"] = FRAME + ''.join(
    f'<rect x="{x}" y="{y}" width="5" height="5" fill="{f}" stroke="{INK}"/>'
    for x, y, f in [(3.5, 3.5, PAPER), (11.5, 3.5, AMBER), (3.5, 11.5, GREEN), (11.5, 11.5, RED)])
I["all-locomotives"] = FRAME + (f'<rect x="3.5" y="8.5" width="8" height="5" fill="{DARK}" stroke="{INK}"/>'
                                f'<rect x="11.5" y="4.5" width="5" height="9" fill="{DARK}" stroke="{INK}"/>'
                                f'<rect x="13" y="6" width="2" height="2" fill="{SKY}"/>'
                                f'<rect x="5" y="5" width="2" height="4" fill="{INK}"/>'
                                f'<circle cx="6" cy="15.5" r="1.5" fill="{RED}"/><circle cx="10" cy="15.5" r="1.5" fill="{RED}"/>'
                                f'<circle cx="14" cy="15.5" r="1.5" fill="{RED}"/>')
I["all-wagons"] = FRAME + (f'<rect x="2.5" y="5.5" width="15" height="8" fill="{GREEN}" stroke="{INK}"/>'
                           f'<rect x="4" y="7" width="3" height="3" fill="{SKY}"/><rect x="8.5" y="7" width="3" height="3" fill="{SKY}"/>'
                           f'<rect x="13" y="7" width="3" height="3" fill="{SKY}"/>'
                           f'<circle cx="5" cy="15.5" r="1.5" fill="{INK}"/><circle cx="15" cy="15.5" r="1.5" fill="{INK}"/>')
I["all-vehicles"] = FRAME + (f'<rect x="2.5" y="6.5" width="6" height="7" fill="{DARK}" stroke="{INK}"/>'
                             f'<rect x="4" y="8" width="3" height="2" fill="{SKY}"/>'
                             f'<rect x="10.5" y="7.5" width="7" height="6" fill="{BROWN}" stroke="{INK}"/>'
                             f'<path d="M8.5 12 H10.5" stroke="{INK}"/>'
                             f'<circle cx="4.5" cy="15.5" r="1.5" fill="{RED}"/><circle cx="7.5" cy="15.5" r="1.5" fill="{RED}"/>'
                             f'<circle cx="12" cy="15.5" r="1.5" fill="{INK}"/><circle cx="16" cy="15.5" r="1.5" fill="{INK}"/>')
I["all-accessories"] = FRAME + (f'<circle cx="7" cy="8" r="4" fill="{GREEN}" stroke="{INK}"/>'
                                f'<rect x="6" y="12" width="2" height="4" fill="{BROWN}"/>'
                                f'<rect x="11.5" y="3.5" width="5" height="7" rx="1" fill="{INK}"/>'
                                f'<circle cx="14" cy="5.5" r="1" fill="{RED}"/><circle cx="14" cy="8.5" r="1" fill="#7bd36f"/>'
                                f'<rect x="13.5" y="10" width="1" height="6" fill="{INK}"/>'
                                f'<path d="M3 16.5 H17" stroke="{INK}"/>')
I["view-details"] = (f'<path d="M1 10 Q10 1 19 10 Q10 19 1 10 Z" fill="{PAPER}" stroke="{INK}" stroke-linejoin="round"/>'
                     f'<circle cx="10" cy="10" r="3.5" fill="{BLUE}"/><circle cx="10" cy="10" r="1.5" fill="{INK}"/>')
STAR = "10.0,1.4 12.3,7.4 18.7,7.8 13.7,11.8 15.4,18.0 10.0,14.5 4.6,18.0 6.3,11.8 1.3,7.8 7.7,7.4"
I["wish-only"] = f'<polygon points="{STAR}" fill="{AMBER}" stroke="{INK}" stroke-linejoin="round"/>'
I["wish-none"] = (f'<polygon points="{STAR}" fill="{LIGHT}" stroke="{GREY}" stroke-linejoin="round"/>'
                  f'<path d="M3 18 L17 2" stroke="{RED}" stroke-width="2" stroke-linecap="round"/>')
I["sort"] = (f'<rect x="1" y="3" width="4" height="2" fill="{INK}"/><rect x="1" y="8" width="7" height="2" fill="{INK}"/>'
             f'<rect x="1" y="13" width="10" height="2" fill="{INK}"/>'
             f'<path d="M15 2 V16" stroke="{BLUE}" stroke-width="2"/>'
             f'<path d="M11.5 12.5 L15 16 L18.5 12.5" fill="none" stroke="{BLUE}" stroke-width="2"/>')
I["columns"] = (f'<rect x="1.5" y="2.5" width="17" height="15" fill="{PAPER}" stroke="{INK}"/>'
                f'<rect x="2" y="3" width="16" height="3" fill="{BLUE}"/>'
                f'<path d="M7.5 3 V17 M12.5 3 V17" stroke="{INK}"/>'
                f'<path d="M2 9.5 H7 M8 9.5 H12 M13 9.5 H18 M2 12.5 H7 M8 12.5 H12 M13 12.5 H18 M2 15.5 H7 M8 15.5 H12 M13 15.5 H18" stroke="{LIGHT}"/>')
I["dialog-information"] = (f'<circle cx="10" cy="10" r="8.5" fill="{BLUE}" stroke="{INK}"/>'
                           f'<circle cx="10" cy="5.5" r="1.5" fill="{PAPER}"/><rect x="9" y="8" width="2" height="7" fill="{PAPER}"/>')
I["statistics"] = (f'<path d="M1.5 1 V18.5 H19" fill="none" stroke="{INK}"/>'
                   f'<rect x="3.5" y="10.5" width="4" height="8" fill="{BLUE}" stroke="{INK}"/>'
                   f'<rect x="8.5" y="4.5" width="4" height="14" fill="{GREEN}" stroke="{INK}"/>'
                   f'<rect x="13.5" y="7.5" width="4" height="11" fill="{AMBER}" stroke="{INK}"/>')
I["edit-find"] = (f'<circle cx="8" cy="8" r="5.5" fill="{SKY}" stroke="{INK}" stroke-width="2"/>'
                  f'<path d="M12 12 L18 18" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
I["find-next"] = (f'<circle cx="7" cy="7" r="4.5" fill="{SKY}" stroke="{INK}" stroke-width="2"/>'
                  f'<path d="M10.5 10.5 L13 13" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
                  f'<path d="M9 16.5 H18" stroke="{BLUE}" stroke-width="2"/>'
                  f'<path d="M15 13.5 L18 16.5 L15 19.5" fill="none" stroke="{BLUE}" stroke-width="2"/>')
I["filter"] = f'<path d="M1.5 2.5 H18.5 L12 10 V17.5 L8 15.5 V10 Z" fill="{BLUE}" stroke="{INK}" stroke-linejoin="round"/>'
I["maintenance"] = (f'<path d="M3 17 L10.5 9.5" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>'
                    f'<path d="M3 17 L10.5 9.5" stroke="{GREY}" stroke-width="1.5" stroke-linecap="round"/>'
                    f'<path d="M11.2 4.2 A4.5 4.5 0 0 0 15.8 10.8 A4.5 4.5 0 0 0 18.6 5.4 L15.5 7.5 L13.5 6.5 L12.5 4.5 L14.6 1.4 A4.5 4.5 0 0 0 11.2 4.2 Z" fill="{GREY}" stroke="{INK}" stroke-linejoin="round"/>')
teeth = ''.join(f'<rect x="8.5" y="0.5" width="3" height="4" fill="{DARK}" stroke="{INK}" transform="rotate({a} 10 10)"/>'
                for a in range(0, 360, 45))
I["preferences"] = (teeth + f'<circle cx="10" cy="10" r="6.5" fill="{DARK}" stroke="{INK}"/>'
                    f'<circle cx="10" cy="10" r="2.5" fill="{PAPER}" stroke="{INK}"/>')
I["tip"] = (f'<circle cx="10" cy="7.5" r="6" fill="#ffe07a" stroke="{INK}"/>'
            f'<rect x="7.5" y="12.5" width="5" height="5" fill="{GREY}" stroke="{INK}"/>'
            f'<path d="M7.5 15 H12.5" stroke="{INK}"/><rect x="9" y="17.5" width="2" height="1.5" fill="{INK}"/>'
            f'<path d="M8 11 L10 8 L12 11" fill="none" stroke="{BROWN}"/>')
I["update"] = (f'<path d="M16.5 10 A6.5 6.5 0 1 1 13.5 4.5" fill="none" stroke="{GREEN}" stroke-width="2.5"/>'
               f'<path d="M11 0.5 L17.5 3.5 L12 8.5 Z" fill="{GREEN}"/>')
I["picture-search"] = (f'<rect x="1.5" y="2.5" width="14" height="11" fill="{PAPER}" stroke="{INK}"/>'
                       f'<path d="M2 13 L6 8 L9 11 L11 9 L15 13 Z" fill="{GREEN}"/>'
                       f'<circle cx="11.5" cy="5.5" r="1.5" fill="{AMBER}"/>'
                       f'<circle cx="14" cy="14" r="3" fill="{SKY}" stroke="{INK}" stroke-width="2"/>'
                       f'<path d="M16.5 16.5 L19 19" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>')
I["help-faq"] = (f'<path d="M3.5 1.5 H16.5 A2 2 0 0 1 18.5 3.5 V12.5 A2 2 0 0 1 16.5 14.5 H9.5 L5.5 18.5 V14.5 H3.5 A2 2 0 0 1 1.5 12.5 V3.5 A2 2 0 0 1 3.5 1.5 Z" fill="{BLUE}" stroke="{INK}" stroke-linejoin="round"/>'
                 f'<path d="M7.5 5.5 A2.5 2.5 0 1 1 10 8 V9.5" fill="none" stroke="{PAPER}" stroke-width="2"/>'
                 f'<rect x="9" y="11" width="2" height="2" fill="{PAPER}"/>')
I["mail"] = (f'<rect x="1.5" y="4.5" width="17" height="11" fill="{PAPER}" stroke="{INK}"/>'
             f'<path d="M1.5 4.5 L10 11 L18.5 4.5" fill="none" stroke="{INK}" stroke-linejoin="round"/>')
I["web"] = (f'<circle cx="10" cy="10" r="8.5" fill="{SKY}" stroke="{BLUE}"/>'
            f'<ellipse cx="10" cy="10" rx="3.5" ry="8.5" fill="none" stroke="{BLUE}"/>'
            f'<path d="M1.5 10 H18.5 M3 5.5 H17 M3 14.5 H17 M10 1.5 V18.5" stroke="{BLUE}"/>')

I["lookup-lists"] = (f'<rect x="1.5" y="1.5" width="17" height="5" fill="{PAPER}" stroke="{INK}"/>'
                     f'<path d="M3.5 4 H10" stroke="{GREY}" stroke-width="1.5"/>'
                     f'<path d="M13.5 3 H17.5 L15.5 5 Z" fill="{INK}"/>'
                     f'<rect x="1.5" y="7.5" width="17" height="11" fill="{PAPER}" stroke="{INK}"/>'
                     f'<rect x="2" y="8" width="16" height="3" fill="{BLUE}"/>'
                     f'<path d="M3.5 13.5 H15 M3.5 16.5 H12" stroke="{GREY}"/>')
def legend(widths):
    return ''.join(f'<rect x="1.5" y="{y}" width="4" height="4" fill="{c}" stroke="{INK}"/>' +
                   (f'<path d="M8 {y + 2} H{w}" stroke="{INK}" stroke-width="2"/>' if w else '')
                   for y, c, w in zip((1.5, 7.5, 13.5), (RED, GREEN, BLUE), widths))
I["categories"] = legend((18, 16, 17))
I["categories-add"] = legend((18, 12, 0)) + plus(14.5, 14.5)
I["structure"] = (f'<rect x="7.5" y="1.5" width="5" height="4" fill="{BLUE}" stroke="{INK}"/>'
                  f'<path d="M10 5.5 V9.5 M4 9.5 H16 M4 9.5 V13.5 M16 9.5 V13.5 M10 9.5 V13.5" fill="none" stroke="{INK}"/>'
                  f'<rect x="1.5" y="13.5" width="5" height="4" fill="{PAPER}" stroke="{INK}"/>'
                  f'<rect x="7.5" y="13.5" width="5" height="4" fill="{PAPER}" stroke="{INK}"/>'
                  f'<rect x="13.5" y="13.5" width="5" height="4" fill="{PAPER}" stroke="{INK}"/>')

# The category pictograms of the template, drawn to the same style.
C = {}
C["lok"] = (f'<rect x="1.5" y="7.5" width="11" height="6" fill="{DARK}" stroke="{INK}"/>'
            f'<rect x="12.5" y="3.5" width="6" height="10" fill="{DARK}" stroke="{INK}"/>'
            f'<rect x="11" y="2" width="9" height="2" fill="{INK}"/>'
            f'<rect x="14" y="5" width="3" height="3" fill="{SKY}"/>'
            f'<rect x="3" y="3" width="3" height="5" fill="{INK}"/><rect x="7.5" y="5.5" width="3" height="2" fill="{INK}"/>'
            f'<rect x="0" y="13" width="20" height="1.5" fill="{INK}"/>'
            f'<circle cx="4.5" cy="16.5" r="2" fill="{RED}" stroke="{INK}"/><circle cx="9.5" cy="16.5" r="2" fill="{RED}" stroke="{INK}"/>'
            f'<circle cx="15.5" cy="16.5" r="2" fill="{RED}" stroke="{INK}"/>')
C["triebwagen"] = (f'<path d="M1.5 5.5 H15.5 Q18.5 5.5 18.5 9.5 V13.5 H1.5 Z" fill="{RED}" stroke="{INK}" stroke-linejoin="round"/>'
                   f'<path d="M14.5 6.5 H16 Q17.5 7 17.5 9.5 H14.5 Z" fill="{SKY}"/>'
                   f'<rect x="3" y="7" width="3" height="2.5" fill="{SKY}"/><rect x="7.5" y="7" width="3" height="2.5" fill="{SKY}"/>'
                   f'<rect x="1.5" y="11" width="17" height="1" fill="{PAPER}"/>'
                   f'<path d="M6 5.5 L8 2.5 L10 5.5 M4 2.5 H12" fill="none" stroke="{INK}"/>'
                   f'<circle cx="4" cy="15.5" r="1.5" fill="{INK}"/><circle cx="7" cy="15.5" r="1.5" fill="{INK}"/>'
                   f'<circle cx="13" cy="15.5" r="1.5" fill="{INK}"/><circle cx="16" cy="15.5" r="1.5" fill="{INK}"/>')
C["personenwagen"] = (f'<path d="M1.5 6.5 Q10 2.5 18.5 6.5 V13.5 H1.5 Z" fill="{GREEN}" stroke="{INK}" stroke-linejoin="round"/>'
                      + ''.join(f'<rect x="{x}" y="7.5" width="2.5" height="3" fill="{SKY}"/>' for x in (3, 6.5, 11, 14.5)) +
                      f'<rect x="0" y="12" width="1.5" height="1.5" fill="{INK}"/><rect x="18.5" y="12" width="1.5" height="1.5" fill="{INK}"/>'
                      f'<circle cx="4" cy="15.5" r="1.5" fill="{INK}"/><circle cx="7" cy="15.5" r="1.5" fill="{INK}"/>'
                      f'<circle cx="13" cy="15.5" r="1.5" fill="{INK}"/><circle cx="16" cy="15.5" r="1.5" fill="{INK}"/>')
C["gueterwagen"] = (f'<rect x="1.5" y="4.5" width="17" height="9" fill="{BROWN}" stroke="{INK}"/>'
                    f'<rect x="7.5" y="5.5" width="5" height="7" fill="none" stroke="{INK}"/>'
                    f'<path d="M7.5 5.5 L12.5 12.5 M12.5 5.5 L7.5 12.5" stroke="{INK}"/>'
                    f'<rect x="0" y="12" width="1.5" height="1.5" fill="{INK}"/><rect x="18.5" y="12" width="1.5" height="1.5" fill="{INK}"/>'
                    f'<circle cx="5" cy="15.5" r="2" fill="{INK}"/><circle cx="15" cy="15.5" r="2" fill="{INK}"/>')
C["sonderfahrzeug"] = (f'<rect x="1.5" y="11.5" width="17" height="3" fill="{AMBER}" stroke="{INK}"/>'
                       f'<rect x="2.5" y="6.5" width="6" height="5" fill="{AMBER}" stroke="{INK}"/>'
                       f'<rect x="4" y="8" width="2" height="2" fill="{SKY}"/>'
                       f'<path d="M7 7 L18 2" stroke="{INK}" stroke-width="2"/>'
                       f'<path d="M17.5 2 V8.5" stroke="{INK}"/><path d="M16 8.5 A1.5 1.5 0 0 0 19 8.5" fill="none" stroke="{INK}"/>'
                       f'<circle cx="5" cy="16.5" r="2" fill="{INK}"/><circle cx="15" cy="16.5" r="2" fill="{INK}"/>')
C["gleis"] = (''.join(f'<rect x="{x}" y="3" width="2" height="14" fill="{BROWN}"/>' for x in (1, 5, 9, 13, 17)) +
              f'<rect x="0" y="6" width="20" height="2" fill="{DARK}"/><rect x="0" y="12" width="20" height="2" fill="{DARK}"/>')
C["oberleitung"] = (f'<rect x="2" y="1" width="2" height="18" fill="{GREY}" stroke="{INK}" stroke-width="0.5"/>'
                    f'<path d="M4 3.5 H20 M4 2.5 L16 8.5" stroke="{INK}"/>'
                    f'<path d="M0 8.5 H20" stroke="{INK}"/>'
                    f'<path d="M8.5 3.5 V8.5 M13.5 3.5 V8.5 M18.5 3.5 V8.5" stroke="{GREY}"/>'
                    f'<path d="M13 10 L9.5 15 H12 L10 19 L15.5 13.5 H13 L15 10 Z" fill="{AMBER}" stroke="{INK}" stroke-width="0.75" stroke-linejoin="round"/>')
C["signal"] = (f'<rect x="5.5" y="1.5" width="9" height="11" rx="2" fill="{INK}"/>'
               f'<circle cx="10" cy="4.5" r="2" fill="{RED}"/><circle cx="10" cy="9.5" r="2" fill="#7bd36f"/>'
               f'<rect x="9" y="12" width="2" height="6" fill="{INK}"/><rect x="6" y="17.5" width="8" height="2" fill="{INK}"/>')
C["laterne"] = (f'<path d="M6.5 3.5 H13.5 L12.5 8.5 H7.5 Z" fill="#ffe07a" stroke="{INK}" stroke-linejoin="round"/>'
                f'<path d="M5.5 3.5 L10 0.5 L14.5 3.5 Z" fill="{INK}"/>'
                f'<rect x="9" y="8.5" width="2" height="9" fill="{INK}"/><rect x="6" y="17.5" width="8" height="2" fill="{INK}"/>')
C["gebaeude"] = (f'<rect x="3.5" y="9.5" width="13" height="9" fill="{LIGHT}" stroke="{INK}"/>'
                 f'<path d="M1.5 10.5 L10 2.5 L18.5 10.5 Z" fill="{RED}" stroke="{INK}" stroke-linejoin="round"/>'
                 f'<rect x="8.5" y="13.5" width="3" height="5" fill="{BROWN}" stroke="{INK}"/>'
                 f'<rect x="5" y="12" width="2.5" height="2.5" fill="{SKY}" stroke="{INK}" stroke-width="0.5"/>'
                 f'<rect x="12.5" y="12" width="2.5" height="2.5" fill="{SKY}" stroke="{INK}" stroke-width="0.5"/>')
C["strassenfahrzeug"] = (f'<path d="M1.5 14.5 V10.5 L4.5 9.5 L7 5.5 H13 L16 9.5 L18.5 10.5 V14.5 Z" fill="{BLUE}" stroke="{INK}" stroke-linejoin="round"/>'
                         f'<path d="M7.5 6.5 H12.5 L14.5 9.5 H6 Z" fill="{SKY}"/><path d="M10 6.5 V9.5" stroke="{BLUE}"/>'
                         f'<circle cx="5.5" cy="14.5" r="2.5" fill="{INK}" stroke="{PAPER}"/><circle cx="14.5" cy="14.5" r="2.5" fill="{INK}" stroke="{PAPER}"/>')
C["elektronik"] = (''.join(f'<path d="M2 {y} H18 M{y} 2 V18" stroke="{GREY}" stroke-width="1.5"/>' for y in (6.5, 10, 13.5)) +
                   f'<rect x="4.5" y="4.5" width="11" height="11" rx="1" fill="{INK}"/>'
                   f'<circle cx="7" cy="7" r="1" fill="{GREY}"/>')
C["zubehoer"] = (f'<path d="M10 1.5 L16 9.5 H13 L17.5 15.5 H2.5 L7 9.5 H4 Z" fill="{GREEN}" stroke="{INK}" stroke-linejoin="round"/>'
                 f'<rect x="8.5" y="15.5" width="3" height="3.5" fill="{BROWN}"/>')

def write(path, body):
    with open(path, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">\n' + body.replace("/><", "/>\n<") + '\n</svg>\n')

os.makedirs(OUT + "/categories", exist_ok=True)
for k, v in I.items(): write(f"{OUT}/{k}.svg", v)
for k, v in C.items(): write(f"{OUT}/categories/{k}.svg", v)
print(f"{len(I)} icons, {len(C)} pictograms in {os.path.normpath(OUT)}")
