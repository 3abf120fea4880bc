#!/usr/bin/python3
"""An estate pack in a real browser (Chromium, headless, through Selenium), offline from file://.

Opens start-here.html, follows the link of every recipient's list and of every way's list, opens
an item's sheet in the pack's catalogue and checks that the estate details are on it. Fails on
any error in the browser's console, on an alert (a hostile article text run as script) and on a
hostile text that is not shown as text. The window test that writes the pack runs this script:

    estate_pack_test.py --folder PACK --hostile '<script>...' [--shots DIR]
"""
import argparse
import os
import sys
import tempfile

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait


def browser(profile):
    o = Options()
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--window-size=1280,900", "--user-data-dir=" + profile):
        o.add_argument(arg)
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check_page(d, what):
    try:
        d.switch_to.alert
        fail(what + ": an alert opened (a text was run as script)")
    except NoAlertPresentException:
        pass
    errors = [e for e in d.get_log("browser") if e.get("level") == "SEVERE"]
    if errors:
        fail(what + ": console errors " + repr(errors))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--folder", required=True)
    p.add_argument("--hostile", required=True)
    p.add_argument("--shots")
    a = p.parse_args()
    start = "file://" + os.path.abspath(os.path.join(a.folder, "start-here.html"))
    with tempfile.TemporaryDirectory(prefix="kvestate-profile-") as profile:
        d = browser(profile)
        try:
            d.get(start)
            check_page(d, "start page")
            if "Start here" not in d.find_element(By.TAG_NAME, "h1").text:
                fail("the start page has no heading")
            links = [(e.text, e.get_attribute("href"))
                     for e in d.find_elements(By.CSS_SELECTOR, "#recipients a")]
            ways = [(e.text, e.get_attribute("href"))
                    for e in d.find_elements(By.CSS_SELECTOR, "table a")]
            if not links or not ways:
                fail("the start page lists no recipients or no ways")
            if a.shots:
                d.save_screenshot(os.path.join(a.shots, "estate-start.png"))
            hostile_seen = False
            for name, href in links + ways:
                d.get(href)
                check_page(d, name)
                if d.find_element(By.TAG_NAME, "h1").text != name:
                    fail(f"the list of {name!r} has the heading {d.find_element(By.TAG_NAME, 'h1').text!r}")
                rows = d.find_elements(By.CSS_SELECTOR, "table tr")
                if len(rows) < 2:
                    fail(f"the list of {name!r} shows no article")
                if a.hostile in d.find_element(By.TAG_NAME, "body").text:
                    hostile_seen = True
                if d.find_elements(By.CSS_SELECTOR, "script, img[onerror]"):
                    fail(f"the list of {name!r} holds a script or an img with onerror")
                print(f"{name}: {len(rows) - 1} articles")
            if not hostile_seen:
                fail("the hostile article text is shown as text on no list")
            if a.shots:
                d.save_screenshot(os.path.join(a.shots, "estate-list.png"))
            # An item's sheet in the pack's catalogue carries its estate details.
            d.get(links[0][1])
            d.find_element(By.CSS_SELECTOR, "table td a").click()
            WebDriverWait(d, 10).until(lambda d: d.find_element(By.ID, "article").is_displayed())
            text = d.find_element(By.ID, "article-text").text
            if "Box and papers complete" not in text:
                fail("the item's sheet has no estate details: " + repr(text))
            check_page(d, "catalogue")
            if a.shots:
                d.save_screenshot(os.path.join(a.shots, "estate-sheet.png"))
        finally:
            d.quit()
    print("OK")


if __name__ == "__main__":
    main()
