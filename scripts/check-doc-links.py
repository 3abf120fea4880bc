#!/usr/bin/env python3
"""Checks the documentation's links. Usage: scripts/check-doc-links.py

- Every relative link of README.md and docs/*.md names a file that exists; a link with an anchor
  names a heading of that Markdown file (as GitHub makes anchors from headings) or an id of that
  HTML file.
- The manual data/help/index.html has unique ids, every "#..." link in it names one of them, its
  sections are numbered 1, 2, 3... in order and its table of contents lists them in that order.
Prints what is wrong and exits with 1; exits with 0 when everything resolves.
"""
import collections
import html.parser
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
MANUAL = os.path.join(ROOT, "data", "help", "index.html")


class HtmlIds(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids = []
        self.hrefs = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name == "id":
                self.ids.append(value)
            if tag == "a" and name == "href":
                self.hrefs.append(value)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def html_ids(path):
    parser = HtmlIds()
    parser.feed(read(path))
    return parser


def markdown_anchors(path):
    anchors = set()
    in_code = False
    for line in read(path).split("\n"):
        if line.startswith("```"):
            in_code = not in_code
        m = None if in_code else re.match(r"^#{1,6}\s+(.*?)\s*$", line)
        if m:
            text = re.sub(r"[^\w\- ]", "", m.group(1).lower())
            anchors.add(text.replace(" ", "-"))
    return anchors


def check_markdown(problems):
    files = ["README.md"] + sorted(
        os.path.join("docs", f) for f in os.listdir(os.path.join(ROOT, "docs")) if f.endswith(".md"))
    count = 0
    for name in files:
        text = re.sub(r"```.*?```", "", read(os.path.join(ROOT, name)), flags=re.S)
        text = re.sub(r"`[^`\n]*`", "", text)
        for m in re.finditer(r"!?\[[^\]]*\]\(([^)\s]+)\)", text):
            link = m.group(1)
            count += 1
            if re.match(r"^[a-z]+:", link):
                continue
            target, _, anchor = link.partition("#")
            path = os.path.normpath(os.path.join(ROOT, os.path.dirname(name), target)) if target \
                else os.path.join(ROOT, name)
            if not os.path.exists(path):
                problems.append(f"{name}: {link}: no such file")
            elif anchor and path.endswith(".md") and anchor not in markdown_anchors(path):
                problems.append(f"{name}: {link}: no such heading")
            elif anchor and path.endswith(".html") and anchor not in html_ids(path).ids:
                problems.append(f"{name}: {link}: no such id")
    return count


def check_manual(problems):
    parser = html_ids(MANUAL)
    for value, n in collections.Counter(parser.ids).items():
        if n > 1:
            problems.append(f"manual: id {value} occurs {n} times")
    for href in parser.hrefs:
        if href.startswith("#") and href[1:] not in parser.ids:
            problems.append(f"manual: link {href} names no id")
    text = read(MANUAL)
    sections = re.findall(r'<h2 id="([^"]+)">(\d+)\.', text)
    numbers = [int(n) for _, n in sections]
    if numbers != list(range(1, len(numbers) + 1)):
        problems.append(f"manual: sections are numbered {numbers}")
    nav = re.search(r"<nav>(.*?)</nav>", text, flags=re.S)
    listed = re.findall(r'<a href="#([^"]+)">', nav.group(1)) if nav else []
    if listed != [i for i, _ in sections]:
        problems.append("manual: the table of contents does not list the sections in order")
    return len(parser.hrefs)


def main():
    problems = []
    links = check_markdown(problems)
    manual_links = check_manual(problems)
    for p in problems:
        print(p)
    print(f"{links} Markdown links and {manual_links} manual links checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
