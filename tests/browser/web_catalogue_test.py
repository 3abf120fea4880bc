#!/usr/bin/python3
"""The published web catalogue in a real browser (Chromium, headless, through Selenium).

Publishes a collection with kvrolvenda-cli, opens index.html from file:// at a phone size and a
desktop size and drives it as a user would: the view menu, find as you type, sorting, an item
with its picture, the browser's Back and Forward around item sheets, an address naming an item
outside its view, a very long category name, the storage places as checklists. Fails on any error in the browser's console and on
anything that scrolls sideways at the phone size. Screenshots go to --shots.

    web_catalogue_test.py --cli build/bin/kvrolvenda-cli --collection build/bin/demo.fvd \
        --picture tests/browser/demo-picture.jpg --shots build/browser-shots

With --large N it measures instead (nothing is asserted): a generated collection of N items,
the time until the first rows show, the time per keystroke of the search box and the memory of
the page (its script heap and the tab's renderer process).
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

SIZES = {"phone": (360, 740), "desktop": (1280, 800)}
# Where each browser gets a fresh profile: the run's temporary folder.
PROFILES = None


def browser(width, height, phone=False, profile=None):
    o = Options()
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--disable-quic",
                "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--force-device-scale-factor=1", f"--window-size={width},{height}",
                "--user-data-dir=" + (profile or tempfile.mkdtemp(prefix="kvweb-profile-", dir=PROFILES))):
        o.add_argument(arg)
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    # The page gets exactly this size, as on the device (the window's frame takes nothing away).
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": phone})
    return d


def publish(cli, collection, folder, *extra):
    r = subprocess.run([cli, "publish", collection, folder, *extra], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"publish failed ({r.returncode}): {r.stderr}")
    return r.stderr


# The companion database beside a collection, as the program makes it (schema version 1).
COMPANION_SCHEMA = """
CREATE TABLE picture(id INTEGER PRIMARY KEY, article TEXT NOT NULL, position INTEGER NOT NULL,
  file TEXT NOT NULL DEFAULT '', caption TEXT NOT NULL DEFAULT '');
CREATE INDEX picture_article ON picture(article, position);
CREATE TABLE place(id INTEGER PRIMARY KEY, parent INTEGER, name TEXT NOT NULL,
  position INTEGER NOT NULL DEFAULT 0, checked TEXT NOT NULL DEFAULT '');
CREATE TABLE article_place(article TEXT PRIMARY KEY, place INTEGER NOT NULL);
CREATE INDEX article_place_place ON article_place(place);
CREATE TABLE stocktake(article TEXT PRIMARY KEY, state INTEGER NOT NULL, date TEXT NOT NULL DEFAULT '');
PRAGMA user_version = 1;
"""


def prepare(cli, collection, picture, work, count=12):
    """A copy of the collection with a picture folder holding the first `count` pictures it names;
    each of these items has a third picture and captions in the companion database."""
    import sqlite3
    target = os.path.join(work, "demo.fvd")
    shutil.copy(collection, target)
    dump = json.loads(subprocess.run([cli, "dump", target], capture_output=True, text=True, check=True).stdout)
    folder = os.path.join(work, "demo")
    os.makedirs(folder, exist_ok=True)
    named = [a for a in dump.get("articles", []) if a.get("Bild1")][:count]
    db = sqlite3.connect(os.path.join(work, "demo.fvdc"))
    db.executescript(COMPANION_SCHEMA)
    for a in named:
        shutil.copy(picture, os.path.join(folder, a["Bild1"]))
        side = "side-" + a["Bild1"]
        shutil.copy(picture, os.path.join(folder, side))
        db.execute("INSERT INTO picture(article, position, file, caption) VALUES (?, 1, '', 'Front <view>')",
                   (a["Inventarnummer"],))
        db.execute("INSERT INTO picture(article, position, file, caption) VALUES (?, 3, ?, 'Side view')",
                   (a["Inventarnummer"], side))
    db.commit()
    db.close()
    return target


def wait(d, condition, what, timeout=10):
    try:
        return WebDriverWait(d, timeout).until(lambda _: d.execute_script(condition))
    except Exception:
        raise AssertionError(f"timed out waiting for {what}")


def console_errors(d):
    return [e for e in d.get_log("browser") if e.get("level") == "SEVERE"]


def choose_view(d, phone, index):
    if phone:
        d.find_element(By.ID, "views-button").click()
        wait(d, "return document.getElementById('views').getBoundingClientRect().left >= 0", "the drawer")
    d.find_element(By.CSS_SELECTOR, f'#views button[data-view="{index}"]').click()


def frames(d):
    """Two frames: the list has drawn what is now in sight."""
    d.execute_async_script("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(done));")


# The page's data, read as the page reads it: a column's cell of article n (layout 0), the title.
CELL = """const d = KV_CATALOGUE; const t = d.cells[0][arguments[0]];
    return (typeof t === 'number' ? d.cells[0][t] : t).split('\\n')[arguments[1]];"""
TITLE = """const d = KV_CATALOGUE;
    return (typeof d.titles === 'number' ? d.cells[0][d.titles] : d.titles).split('\\n')[arguments[0]];"""


def drawn_in_order(d):
    return d.execute_script("""return [...document.querySelectorAll('#list-body .row')]
        .sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top)).map(r => +r.dataset.index)""")


def assert_no_sideways_scrolling(d, what):
    widths = d.execute_script("""const s = document.scrollingElement, l = document.getElementById('list');
        return [s.scrollWidth, s.clientWidth, l.scrollWidth, l.clientWidth]""")
    assert widths[0] <= widths[1] and widths[2] <= widths[3], (what, widths)


def check(d, url, name, shots):
    d.get(url)
    wait(d, "return document.querySelectorAll('#list-body .row').length > 0", "the first rows")
    phone = d.execute_script("return matchMedia('(max-width: 700px)').matches")
    assert phone == (name == "phone"), "phone layout at the phone size only"
    assert d.execute_script("return document.getElementById('list').classList.contains('cards')") == phone, \
        "cards at the phone size, a table otherwise"
    assert d.execute_script("return document.documentElement.scrollWidth <= innerWidth + 1"), \
        "the page itself never scrolls sideways"
    if phone:
        assert_no_sideways_scrolling(d, "the first cards")
        first = drawn_in_order(d)[0]
        card = d.execute_script("""const c = document.querySelector('#list-body .row[data-index="' + arguments[0] + '"]');
            return [c.querySelector('.card-title').textContent, c.querySelector('.card-maker').textContent]""", first)
        assert card[0] == d.execute_script(TITLE, first), card
        assert d.execute_script(CELL, 1, first) in card[1], ("manufacturer and number", card)
    total = d.execute_script("return KV_CATALOGUE.category.length")

    # The view menu: a category view shows its own items and columns.
    views = d.execute_script("return KV_CATALOGUE.views.map(v => v.name)")
    pick = next(i for i, _ in enumerate(views) if i >= 5 and d.execute_script(
        f"return document.querySelector('#views button[data-view=\"{i}\"] .n').textContent !== '0'"))
    if phone:
        assert d.execute_script("return document.getElementById('views').getBoundingClientRect().right <= 0"), \
            "the drawer is closed at first"
    choose_view(d, phone, pick)
    expected = d.execute_script(
        f"return document.querySelector('#views button[data-view=\"{pick}\"] .n').textContent")
    wait(d, f"return document.getElementById('count').textContent.startsWith({json.dumps(expected)})",
         "the category's count")
    layout = d.execute_script(f"return KV_CATALOGUE.layouts[KV_CATALOGUE.views[{pick}].layout].columns.map(c => c.c)")
    if phone:
        heads = d.execute_script("return [...document.querySelectorAll('#sort-by option')].slice(1).map(o => o.textContent)")
        assert_no_sideways_scrolling(d, "a category's cards")
    else:
        heads = d.execute_script("return [...document.querySelectorAll('#list-header button')].map(b => b.textContent)")
    assert heads == layout, (heads, layout)
    assert d.execute_script(f"""return [...document.querySelectorAll('#list-body .row')].every(r =>
        KV_CATALOGUE.category[+r.dataset.index] === KV_CATALOGUE.views[{pick}].category)""")
    if phone:
        assert d.execute_script("return !document.getElementById('views').classList.contains('open')"), \
            "the drawer closes after a choice"

    # Back to all items; find as you type narrows the list to rows containing the text.
    choose_view(d, phone, 0)
    word = d.execute_script("""const cells = [...document.querySelectorAll('#list-body .row .cell, #list-body .row .card-title')]
        .map(c => c.textContent).filter(t => /[A-Za-z]{4}/.test(t));
        return cells.length ? cells[0].match(/[A-Za-z]{4,}/)[0] : null""")
    assert word, "a word to look for"
    box = d.find_element(By.ID, "search")
    box.click()
    box.send_keys(word)
    wait(d, "return document.getElementById('count').textContent.includes(' of ')", "the narrowed count")
    shown = int(d.execute_script("return document.getElementById('count').textContent.split(' of ')[0]")
                .replace(",", ""))
    assert 0 < shown < total, (shown, total)
    assert d.execute_script(f"""const w = {json.dumps(word.lower())};
        return [...document.querySelectorAll('#list-body .row')].every(r => r.textContent.toLowerCase().includes(w))""")
    d.save_screenshot(os.path.join(shots, f"{name}-search.png"))
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(Keys.BACKSPACE)
    wait(d, "return !document.getElementById('count').textContent.includes(' of ')", "the whole list again")

    # Sorting by the second column: a header click, on a phone the choice above the cards; again:
    # reversed. The rows in sight follow the column's texts.
    def sorted_rows(descending):
        texts = [d.execute_script(CELL, 1, n) for n in drawn_in_order(d)]
        texts = [t for t in texts if t != ""]
        ok = d.execute_script("""const col = new Intl.Collator(undefined, {numeric: true, sensitivity: 'base'});
            const t = arguments[0], s = arguments[1] ? -1 : 1;
            return t.length > 3 && t.every((x, i) => i === 0 || s * col.compare(t[i - 1], x) <= 0)""", texts, descending)
        assert ok, (descending, texts)
    if phone:
        Select(d.find_element(By.ID, "sort-by")).select_by_value("1")
        sorted_rows(False)
        d.find_element(By.ID, "sort-direction").click()
        sorted_rows(True)
    else:
        d.find_elements(By.CSS_SELECTOR, "#list-header button")[1].click()
        assert d.find_elements(By.CSS_SELECTOR, "#list-header button")[1].get_attribute("aria-sort") == "ascending"
        sorted_rows(False)
        d.find_elements(By.CSS_SELECTOR, "#list-header button")[1].click()
        assert d.find_elements(By.CSS_SELECTOR, "#list-header button")[1].get_attribute("aria-sort") == "descending"
        sorted_rows(True)
        # A column of numbers sorts by its numbers (read from keys.js on the first such sort).
        number = d.execute_script("return KV_CATALOGUE.layouts[0].columns.findIndex(c => c.n)")
        assert number >= 0, "a column of numbers"
        d.find_elements(By.CSS_SELECTOR, "#list-header button")[number].click()
        wait(d, "return (KV_TIMINGS.sorts || []).length === 3", "the numbers to sort by")
        values = [float(t) for t in (d.execute_script(CELL, number, n) for n in drawn_in_order(d)) if t != ""]
        assert len(values) > 3 and values == sorted(values), values
    d.save_screenshot(os.path.join(shots, f"{name}-list.png"))

    # An item with a picture: back to the collection's order, scroll to it, click it.
    choose_view(d, phone, 0)
    n = d.execute_script("return [...KV_CATALOGUE.pictures].findIndex(p => +p & 1)")
    assert n >= 0, "an item with a picture"
    d.execute_script(f"""const l = document.getElementById('list');
        l.scrollTop = {n} * document.querySelector('#list-body .row').offsetHeight - 60;""")
    frames(d)
    row = WebDriverWait(d, 5).until(lambda _: d.find_element(By.CSS_SELECTOR, f'#list-body .row[data-index="{n}"]'))
    if phone:
        wait(d, f"""const i = document.querySelector('#list-body .row[data-index="{n}"] img.thumb');
            return !!i && i.complete && i.naturalWidth > 0""", "the card's thumbnail")
    row.click()
    wait(d, "return !document.getElementById('article').hidden", "the item sheet")
    wait(d, "const i = document.querySelector('#article-pictures img'); return !!i && i.complete && i.naturalWidth > 0",
         "the picture")
    wait(d, "return document.querySelectorAll('#article-fields dt').length > 3", "the item's fields")
    # Every picture with its caption, once the sheet's data is read.
    wait(d, "return document.querySelectorAll('#article-pictures figure').length === 2", "the item's two pictures")
    captions = d.execute_script("return [...document.querySelectorAll('#article-pictures figure')]"
                                ".map(f => f.querySelector('figcaption')?.textContent || '')")
    assert captions == ["Front <view>", "Side view"], captions
    assert d.execute_script("return document.querySelectorAll('#article-pictures img')[1].src").endswith(f"/{n}-3s.jpg")
    assert d.find_element(By.ID, "article-title").text == d.execute_script(TITLE, n).strip(), "the item's title"
    groups = d.execute_script("return [...document.querySelectorAll('#article-fields h3')].map(h => h.textContent)")
    assert groups[-1] == "Created and changed" and "Spare parts" not in groups[-1:], groups
    d.save_screenshot(os.path.join(shots, f"{name}-item.png"))
    d.find_element(By.ID, "article-close").click()
    wait(d, "return document.getElementById('article').hidden", "the sheet closing")

    errors = console_errors(d)
    assert not errors, errors


def sheet_open(d):
    return d.execute_script("return !document.getElementById('article').hidden")


def check_history(d, url):
    """A sheet is one history entry: stepping replaces it, closing returns to the entry before,
    Back always leaves the sheet."""
    d.get(url)
    wait(d, "return document.querySelectorAll('#list-body .row').length > 0", "the first rows")
    choose_view(d, False, 1)
    wait(d, "return location.hash === '#v=1'", "the view in the address")
    length = d.execute_script("return history.length")
    first = drawn_in_order(d)[0]
    d.find_element(By.CSS_SELECTOR, f'#list-body .row[data-index="{first}"]').click()
    wait(d, f"return location.hash === '#v=1&a={first}'", "the sheet in the address")
    assert d.execute_script("return history.length") == length + 1, "opening a sheet adds one entry"
    for button in ("article-next", "article-next", "article-prev"):
        d.find_element(By.ID, button).click()
    second = drawn_in_order(d)[1]
    wait(d, f"return location.hash === '#v=1&a={second}'", "the stepped-to item in the address")
    assert d.execute_script("return history.length") == length + 1, "stepping replaces the entry"
    d.back()
    wait(d, "return location.hash === '#v=1'", "the list's entry")
    assert not sheet_open(d), "Back leaves the sheet"
    d.forward()
    wait(d, f"return location.hash === '#v=1&a={second}'", "the sheet's entry again")
    assert sheet_open(d)

    # Closed with its button (or Esc), the sheet's entry is left behind: Back goes on to the view
    # before, and never shows the sheet again.
    d.find_element(By.ID, "article-close").click()
    wait(d, "return location.hash === '#v=1'", "the list's entry after closing")
    d.find_element(By.CSS_SELECTOR, f'#list-body .row[data-index="{first}"]').click()
    wait(d, "return !document.getElementById('article').hidden", "the sheet")
    ActionChains(d).send_keys(Keys.ESCAPE).perform()
    wait(d, "return location.hash === '#v=1'", "the list's entry after Esc")
    d.back()
    wait(d, "return location.hash === '#v=0'", "the view before")
    frames(d)
    assert not sheet_open(d), "Back after closing does not open the sheet again"

    # A sheet opened from an address shows in its own view when the view named does not hold the
    # item; closing it stays on that page.
    loco = d.execute_script("return KV_CATALOGUE.category.findIndex(k => (KV_CATALOGUE.categories[k - 1] || {}).kind === 1)")
    assert loco >= 0
    d.get(url.split("#")[0] + f"#a={loco}&v=2")
    wait(d, "return !document.getElementById('article').hidden", "the sheet from the address")
    view = d.execute_script("return KV_CATALOGUE.views[+new URLSearchParams(location.hash.slice(1)).get('v')]")
    assert view.get("category") == d.execute_script(f"return KV_CATALOGUE.category[{loco}]"), view
    d.find_element(By.ID, "article-close").click()
    wait(d, "return document.getElementById('article').hidden && !location.hash.includes('a=')", "the sheet closing")
    errors = console_errors(d)
    assert not errors, errors


def check_long_name(cli, collection, work, shots):
    """A category name of 10 KB is cut in the menu and on the sheet; its count stays in sight and
    the whole name is the tooltip."""
    dump = json.loads(subprocess.run([cli, "dump", collection], capture_output=True, text=True, check=True).stdout)
    index = next(i for i, k in enumerate(dump["categories"]) if k.get("Menueaufnahme"))
    long_name = "Lange " + "x" * 10240
    dump["categories"][index]["Name"] = long_name
    with open(os.path.join(work, "long.json"), "w") as f:
        json.dump(dump, f)
    target = os.path.join(work, "long.fvd")
    subprocess.run([cli, "build", os.path.join(work, "long.json"), target], check=True, capture_output=True)
    folder = os.path.join(work, "long web")
    publish(cli, target, folder)
    for name, (w, h) in SIZES.items():
        d = browser(w, h, name == "phone")
        try:
            d.get("file://" + os.path.join(folder, "index.html").replace(" ", "%20"))
            wait(d, "return document.querySelectorAll('#list-body .row').length > 0", "the first rows")
            button = f'#views button[data-view="{5 + index}"]'
            sizes = d.execute_script(f"""const b = document.querySelector('{button}');
                const r = b.getBoundingClientRect(), n = b.querySelector('.n').getBoundingClientRect();
                return [b.title.length, b.scrollWidth <= b.clientWidth, n.left >= r.left, n.right <= r.right + 0.5]""")
            assert sizes == [len(long_name), True, True, True], (name, sizes)
            n = d.execute_script(f"return KV_CATALOGUE.category.indexOf({index + 1})")
            d.execute_script(f"location.hash = '#v={5 + index}&a={n}'")
            wait(d, "return !document.getElementById('article').hidden", "the sheet")
            c = d.execute_script("""const p = document.getElementById('article-category');
                return [p.title.length, p.scrollWidth > p.clientWidth, p.getBoundingClientRect().right <= innerWidth]""")
            assert c == [len(long_name), True, True], (name, c)
            if name == "phone":
                assert_no_sideways_scrolling(d, "a sheet with a long category name")
            d.save_screenshot(os.path.join(shots, f"{name}-long-name.png"))
            errors = console_errors(d)
            assert not errors, errors
        finally:
            d.quit()


def check_places(cli, collection, work, shots):
    """The storage places: an address #place/ID from outside (a box label's QR code) shows the place
    as a checklist whose ticks survive a reload, the list of places in the menu leads to a place
    with the places inside it, an item's sheet opens over it and Back returns; a catalogue without
    the storage places says so."""
    dump = json.loads(subprocess.run([cli, "dump", collection], capture_output=True, text=True, check=True).stdout)
    numbers = [a["Inventarnummer"] for a in dump["articles"] if a.get("Inventarnummer")]
    numbers = [n for n in numbers if numbers.count(n) == 1][:5]
    assert len(numbers) == 5, numbers
    dump["companion"] = {
        "schema": 1,
        "tables": {"place": [
            {"id": 1, "parent": None, "name": "Attic", "position": 0, "checked": ""},
            {"id": 2, "parent": 1, "name": "Cupboard 2", "position": 0, "checked": ""},
            {"id": 3, "parent": 2, "name": "Box 14 \u00e4\U0001F682", "position": 0, "checked": ""}]},
        "articles": {n: {"article_place": [{"place": 3 if i < 3 else 2}]} for i, n in enumerate(numbers)},
    }
    with open(os.path.join(work, "places.json"), "w") as f:
        json.dump(dump, f)
    target = os.path.join(work, "places.fvd")
    subprocess.run([cli, "build", os.path.join(work, "places.json"), target], check=True, capture_output=True)
    folder = os.path.join(work, "places web")
    publish(cli, target, folder, "--with-storage")
    url = "file://" + os.path.join(folder, "index.html").replace(" ", "%20")
    shown = "return !document.getElementById('place').hidden"
    d = browser(*SIZES["phone"], True)
    try:
        d.get(url + "#place/3")
        wait(d, shown, "the place from its address")
        head = d.execute_script("""return [document.getElementById('place-path').textContent,
            document.getElementById('place-title').textContent,
            document.querySelectorAll('#place-items input[type=checkbox]').length]""")
        assert head == ["Attic / Cupboard 2", "Box 14 \u00e4\U0001F682", 3], head
        d.find_elements(By.CSS_SELECTOR, "#place-items label")[1].click()
        wait(d, "return document.getElementById('place-count').textContent === '1 of 3 ticked'", "the tick")
        assert_no_sideways_scrolling(d, "a place's checklist")
        d.save_screenshot(os.path.join(shots, "phone-place.png"))
        d.refresh()
        wait(d, shown, "the place after a reload")
        ticks = d.execute_script("return [...document.querySelectorAll('#place-items input')].map(c => c.checked)")
        assert ticks == [False, True, False], ticks
        # Closing a place that came from outside shows the list.
        d.find_element(By.ID, "place-close").click()
        wait(d, "return document.getElementById('place').hidden && location.hash === '#v=0'", "the list")

        # The places from the menu, a place with the one inside it, an item's sheet and Back.
        d.find_element(By.ID, "views-button").click()
        wait(d, "return document.getElementById('views').getBoundingClientRect().left >= 0", "the drawer")
        d.find_element(By.ID, "places-button").click()
        wait(d, "return location.hash === '#places' && !document.getElementById('place').hidden", "the places")
        links = d.execute_script("return [...document.querySelectorAll('#place-items a')].map(a => a.textContent)")
        assert links == ["Attic", "Cupboard 2", "Box 14 \u00e4\U0001F682"], links
        d.find_elements(By.CSS_SELECTOR, "#place-items a")[1].click()
        wait(d, "return location.hash === '#place/2'", "the cupboard")
        wait(d, "return document.querySelectorAll('#place-items input').length === 5", "its five items")
        assert d.execute_script("return document.querySelector('#place-items h3').textContent") == "Box 14 \u00e4\U0001F682"
        d.find_elements(By.CSS_SELECTOR, "#place-items .open")[0].click()
        wait(d, "return !document.getElementById('article').hidden", "the item's sheet")
        d.find_element(By.ID, "article-close").click()
        wait(d, "return document.getElementById('article').hidden && location.hash === '#place/2'", "the place again")
        d.find_element(By.ID, "place-close").click()
        wait(d, "return location.hash === '#places'", "the places again")
        d.execute_script("location.hash = '#place/999'")
        wait(d, "return document.getElementById('place-items').textContent.includes('not in the catalogue')",
             "a place the catalogue lacks")
        errors = console_errors(d)
        assert not errors, errors
    finally:
        d.quit()

    plain = os.path.join(work, "plain web")
    publish(cli, target, plain)
    d = browser(*SIZES["desktop"])
    try:
        d.get("file://" + os.path.join(plain, "index.html").replace(" ", "%20") + "#place/3")
        wait(d, shown, "the place page")
        assert "publish it again with the storage places" in d.find_element(By.ID, "place-items").text
        assert d.execute_script("return KV_CATALOGUE.places === undefined")
        errors = console_errors(d)
        assert not errors, errors
    finally:
        d.quit()


def renderer_processes(profile):
    """The renderer processes of the browser that uses `profile`: pid, resident and proportional
    set size (kB) and CPU time (s)."""
    procs = {}
    for stat in glob.glob("/proc/[0-9]*/stat"):
        pid = stat.split("/")[2]
        try:
            with open(stat) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmdline = f.read()
        except OSError:
            continue
        procs[pid] = (fields[1], cmdline, (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK"))
    browsers = {pid for pid, (_, c, _) in procs.items() if profile.encode() in c and b"--type=" not in c}

    def in_browser(pid):
        while pid in procs:
            if pid in browsers:
                return True
            pid = procs[pid][0]
        return False

    out = []
    for pid, (_, c, cpu) in procs.items():
        if b"--type=renderer" in c and b"--top-chrome-webui" not in c and in_browser(pid):
            try:
                with open(f"/proc/{pid}/smaps_rollup") as f:
                    m = {l.split(":")[0]: int(l.split()[1]) for l in f.readlines()[1:]}
            except OSError:
                continue
            out.append({"pid": pid, "rss": m.get("Rss", 0), "pss": m.get("Pss", 0), "cpu": cpu})
    return sorted(out, key=lambda p: -p["rss"])


def measure(cli, count, work, shots, loads=3):
    collection = os.path.join(work, "large.fvd")
    subprocess.run([cli, "generate", collection, "--articles", str(count), "--seed", "1"], check=True)
    folder = os.path.join(work, "large-web")
    start = time.monotonic()
    publish(cli, collection, folder, "--with-prices")
    published = time.monotonic() - start
    size = os.path.getsize(os.path.join(folder, "data.js"))
    parts = glob.glob(os.path.join(folder, "details", "*.js"))
    print(f"{count} items: data.js {size / 1e6:.1f} MB, details/ {len(parts)} parts of "
          f"{sum(map(os.path.getsize, parts)) / len(parts) / 1e3:.0f} kB, published in {published:.1f} s")
    measure_folder(folder, work, shots, loads)


def measure_folder(folder, work, shots, loads=3):
    try:
        print("load average: " + " ".join(f"{x:.1f}" for x in os.getloadavg()))
    except OSError:
        pass
    url = "file://" + os.path.join(folder, "index.html")
    for load in range(loads):
        profile = tempfile.mkdtemp(prefix="kvweb-profile-", dir=work)
        d = browser(*SIZES["desktop"], profile=profile)
        try:
            d.execute_cdp_cmd("Performance.enable", {})
            d.get(url)
            wait(d, "return window.KV_TIMINGS && KV_TIMINGS.firstRows !== null", "the first rows", timeout=120)
            t = d.execute_script("return KV_TIMINGS")
            tab = renderer_processes(profile)[:1]
            print(f"load {load + 1}: data read {t['script']:.0f} ms, first rows {t['firstRows']:.0f} ms after "
                  f"navigation (renderer CPU {sum(p['cpu'] for p in tab):.2f} s so far"
                  + (f", {tab[0]['rss'] / 1024:.0f} MB resident)" if tab else ")"))
            if load + 1 < loads:
                continue
            box = d.find_element(By.ID, "search")
            box.click()
            for ch in "bayern":
                box.send_keys(ch)
                time.sleep(0.3)
            for _ in range(3):
                box.send_keys(Keys.BACKSPACE)
                time.sleep(0.3)
            time.sleep(0.5)
            for k in d.execute_script("return KV_TIMINGS.keystrokes"):
                print(f"  typed -> '{k['query']}': {k['rows']} rows, {k['ms']:.1f} ms handled, "
                      f"{k['painted']:.1f} ms to the next frame")
            box.send_keys(Keys.CONTROL, "a")
            box.send_keys(Keys.BACKSPACE)
            heads = d.execute_script("return [...document.querySelectorAll('#list-header button')].map(b => b.textContent)")
            for caption in ("Price", "Description"):
                if caption in heads:
                    before = d.execute_script("return (KV_TIMINGS.sorts || []).length")
                    d.find_elements(By.CSS_SELECTOR, "#list-header button")[heads.index(caption)].click()
                    wait(d, f"return (KV_TIMINGS.sorts || []).length > {before}", "the sort", timeout=60)
                    ms = d.execute_script("return KV_TIMINGS.sorts[KV_TIMINGS.sorts.length - 1].ms")
                    print(f"  sorted by {caption}: {ms:.0f} ms" + (" (keys.js read first)" if caption == "Price" else ""))
            d.execute_script("document.querySelector('#list-body .row').click()")
            wait(d, "return document.querySelectorAll('#article-fields dt').length > 0", "a sheet", timeout=30)
            d.find_element(By.ID, "article-close").click()
            time.sleep(2)
            m = {x["name"]: x["value"] for x in d.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
            tab = renderer_processes(profile)
            print(f"memory after the search, the sorts and a sheet: script heap {m['JSHeapUsedSize'] / 1e6:.0f} MB "
                  f"used of {m['JSHeapTotalSize'] / 1e6:.0f} MB; the tab's renderer process "
                  + (f"{tab[0]['rss'] / 1024:.0f} MB resident ({tab[0]['pss'] / 1024:.0f} MB proportional)"
                     if tab else "not found"))
            d.save_screenshot(os.path.join(shots, "large-desktop.png"))
            errors = console_errors(d)
            if errors:
                print("console errors:", errors)
        finally:
            d.quit()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--cli", required=True)
    p.add_argument("--collection")
    p.add_argument("--picture")
    p.add_argument("--shots", default=".")
    p.add_argument("--large", type=int, default=0)
    a = p.parse_args()
    os.makedirs(a.shots, exist_ok=True)
    global PROFILES
    with tempfile.TemporaryDirectory(prefix="kvweb-") as work:
        PROFILES = work
        if a.large:
            measure(a.cli, a.large, work, a.shots)
            return
        collection = prepare(a.cli, a.collection, a.picture, work)
        folder = os.path.join(work, "demo web")
        publish(a.cli, collection, folder)
        url = "file://" + os.path.join(folder, "index.html").replace(" ", "%20")
        for name, (w, h) in SIZES.items():
            d = browser(w, h, name == "phone")
            try:
                check(d, url, name, a.shots)
            finally:
                d.quit()
            print(f"{name} {w}x{h}: passed")
        d = browser(*SIZES["desktop"])
        try:
            check_history(d, url)
        finally:
            d.quit()
        print("history: passed")
        check_long_name(a.cli, collection, work, a.shots)
        print("long category name: passed")
        check_places(a.cli, collection, work, a.shots)
        print("storage places: passed")


if __name__ == "__main__":
    main()
