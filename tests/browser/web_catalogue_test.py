#!/usr/bin/python3
"""The published web catalogue in a real browser (Chromium, headless, through Selenium).

Publishes a collection with kvrolvenda-cli, opens index.html from file:// at a phone size and a
desktop size and drives it as a user would: the view menu, find as you type, a header click, an
item with its picture. Fails on any error in the browser's console. Screenshots go to --shots.

    web_catalogue_test.py --cli build/bin/kvrolvenda-cli --collection build/bin/demo.fvd \
        --picture tests/browser/demo-picture.jpg --shots build/browser-shots

With --large N it measures instead (nothing is asserted): a generated collection of N items,
the time until the first rows show and the time per keystroke of the search box.
"""
import argparse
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
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SIZES = {"phone": (360, 740), "desktop": (1280, 800)}


def browser(width, height, phone=False):
    o = Options()
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--force-device-scale-factor=1", f"--window-size={width},{height}"):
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


def prepare(cli, collection, picture, work, count=12):
    """A copy of the collection with a picture folder holding the first `count` pictures it names."""
    target = os.path.join(work, "demo.fvd")
    shutil.copy(collection, target)
    dump = json.loads(subprocess.run([cli, "dump", target], capture_output=True, text=True, check=True).stdout)
    folder = os.path.join(work, "demo")
    os.makedirs(folder, exist_ok=True)
    names = [a.get("Bild1") for a in dump.get("articles", []) if a.get("Bild1")]
    for name in names[:count]:
        shutil.copy(picture, os.path.join(folder, name))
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


def check(d, url, name, shots):
    d.get(url)
    wait(d, "return document.querySelectorAll('#list-body .row').length > 0", "the first rows")
    phone = d.execute_script("return matchMedia('(max-width: 700px)').matches")
    assert phone == (name == "phone"), "phone layout at the phone size only"
    assert d.execute_script("return document.documentElement.scrollWidth <= innerWidth + 1"), \
        "the page itself never scrolls sideways"
    total = d.execute_script("return KV_CATALOGUE.articles.length")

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
    heads = d.execute_script("return [...document.querySelectorAll('#list-header button')].map(b => b.textContent)")
    layout = d.execute_script(f"return KV_CATALOGUE.layouts[KV_CATALOGUE.views[{pick}].layout].columns.map(c => c.c)")
    assert heads == layout, (heads, layout)
    assert d.execute_script(f"""return [...document.querySelectorAll('#list-body .row')].every(r =>
        KV_CATALOGUE.articles[+r.dataset.index][0] === KV_CATALOGUE.views[{pick}].category)""")
    if phone:
        assert d.execute_script("return !document.getElementById('views').classList.contains('open')"), \
            "the drawer closes after a choice"

    # Back to all items; find as you type narrows the list to rows containing the text.
    choose_view(d, phone, 0)
    word = d.execute_script("""const cells = [...document.querySelectorAll('#list-body .row .cell')]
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

    # A click on a header sorts by that column.
    d.find_elements(By.CSS_SELECTOR, "#list-header button")[1].click()
    assert d.find_elements(By.CSS_SELECTOR, "#list-header button")[1].get_attribute("aria-sort") == "ascending"
    assert d.execute_script("""const col = new Intl.Collator(undefined, {numeric: true, sensitivity: 'base'});
        const texts = [...document.querySelectorAll('#list-body .row')]
            .sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top))
            .map(r => r.children[1].textContent).filter(t => t !== '');
        return texts.length > 3 && texts.every((t, i) => i === 0 || col.compare(texts[i - 1], t) <= 0)""")
    d.find_elements(By.CSS_SELECTOR, "#list-header button")[1].click()
    assert d.find_elements(By.CSS_SELECTOR, "#list-header button")[1].get_attribute("aria-sort") == "descending"
    d.save_screenshot(os.path.join(shots, f"{name}-list.png"))

    # An item with a picture: back to the collection's order, scroll to it, click it.
    choose_view(d, phone, 0)
    n = d.execute_script("return KV_CATALOGUE.articles.findIndex(a => a[6] & 1)")
    assert n >= 0, "an item with a picture"
    d.execute_script(f"""const l = document.getElementById('list');
        l.scrollTop = {n} * (matchMedia('(max-width: 700px)').matches ? 40 : 30) - 60;""")
    # Two frames: the list has drawn the rows now in sight.
    d.execute_async_script("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(done));")
    row = WebDriverWait(d, 5).until(lambda _: d.find_element(By.CSS_SELECTOR, f'#list-body .row[data-index="{n}"]'))
    row.click()
    wait(d, "return !document.getElementById('article').hidden", "the item sheet")
    wait(d, "const i = document.querySelector('#article-pictures img'); return !!i && i.complete && i.naturalWidth > 0",
         "the picture")
    wait(d, "return document.querySelectorAll('#article-fields dt').length > 3", "the item's fields")
    assert d.find_element(By.ID, "article-title").text == d.execute_script(
        f"return KV_CATALOGUE.articles[{n}][1]").strip(), "the item's title"
    d.save_screenshot(os.path.join(shots, f"{name}-item.png"))
    d.find_element(By.ID, "article-close").click()
    wait(d, "return document.getElementById('article').hidden", "the sheet closing")

    errors = console_errors(d)
    assert not errors, errors


def measure(cli, count, work, shots):
    collection = os.path.join(work, "large.fvd")
    subprocess.run([cli, "generate", collection, "--articles", str(count), "--seed", "1"], check=True)
    folder = os.path.join(work, "large-web")
    start = time.monotonic()
    publish(cli, collection, folder, "--with-prices")
    published = time.monotonic() - start
    size = os.path.getsize(os.path.join(folder, "data.js"))
    d = browser(*SIZES["desktop"])
    try:
        d.get("file://" + os.path.join(folder, "index.html"))
        wait(d, "return KV_TIMINGS.firstRows !== null", "the first rows", timeout=60)
        first = d.execute_script("return KV_TIMINGS.firstRows")
        box = d.find_element(By.ID, "search")
        box.click()
        for ch in "bayern":
            box.send_keys(ch)
            time.sleep(0.3)
        for _ in range(3):
            box.send_keys(Keys.BACKSPACE)
            time.sleep(0.3)
        time.sleep(0.5)
        keys = d.execute_script("return KV_TIMINGS.keystrokes")
        d.save_screenshot(os.path.join(shots, "large-desktop.png"))
        print(f"{count} items: data.js {size / 1e6:.1f} MB, published in {published:.1f} s")
        print(f"first rows shown {first:.0f} ms after the page started loading")
        for k in keys:
            print(f"  typed -> '{k['query']}': {k['rows']} rows, {k['ms']:.1f} ms handled, "
                  f"{k['painted']:.1f} ms to the next frame")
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
    with tempfile.TemporaryDirectory(prefix="kvweb-") as work:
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


if __name__ == "__main__":
    main()
