// The web catalogue of a KV Rolvenda collection. Reads the data script (window.KV_CATALOGUE),
// shows the views of the category menu, a list that draws only the rows in sight, find as you
// type over the shown texts, sorting by a click on a column header and an item sheet.
// Every text of the collection goes into the page as text (textContent), never as markup.
"use strict";
(function () {
  const timings = (window.KV_TIMINGS = { script: performance.now(), firstRows: null, keystrokes: [] });
  const data = window.KV_CATALOGUE;
  const $ = (id) => document.getElementById(id);
  const el = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  };

  if (!data || !Array.isArray(data.articles)) {
    const m = $("message");
    m.textContent = "The catalogue's data file (data.js) is missing or damaged. Publish the collection again.";
    m.hidden = false;
    return;
  }

  // Article: [category, title, cells, sort numbers, own cells or 0, own sort numbers or 0, pictures].
  // Cells and numbers are strings split at U+E000 (a page reads strings far faster than arrays).
  // The item sheets' data (details.js: KV_DETAILS) is read after the first rows show: per article
  // its details ("field U+E001 value" pairs split at U+E000) and its text.
  const A_CAT = 0, A_TITLE = 1, A_ALL = 2, A_OWN = 4, A_PICS = 6;
  const SEP = "\uE000", PAIR = "\uE001";
  const articles = data.articles;
  const categories = data.categories || [];
  const layouts = data.layouts || [];
  const views = data.views || [];
  const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });

  const state = {
    view: 0, base: [], shown: [], query: "", sortColumn: -1, sortDescending: false,
    rowHeight: 30, open: -1,
  };
  // Texts the search looks in, per article and cell set (0: all-items cells, 1: own cells).
  const searchTexts = [null, null];

  document.title = data.title || "Collection";
  $("title").textContent = data.title || "Collection";
  const hidden = [];
  if (!data.privacy || !data.privacy.prices) hidden.push("prices");
  if (!data.privacy || !data.privacy.dealers) hidden.push("dealers");
  if (!data.privacy || !data.privacy.storage) hidden.push("storage places");
  if (!data.privacy || !data.privacy.texts) hidden.push("texts");
  $("footer").textContent =
    "Published " + (data.published || "") + " with KV Rolvenda" +
    (hidden.length ? " \u2013 not shown: " + hidden.join(", ") : "");

  // --- views -----------------------------------------------------------------------------------

  function kindOf(a) {
    const k = categories[a[A_CAT] - 1];
    return k ? k.kind : 0;
  }
  function inView(v, a) {
    if (v.category !== undefined) return a[A_CAT] === v.category;
    if (v.mask !== undefined) return (kindOf(a) & v.mask) !== 0;
    return true;
  }
  // Where an article's cells for view `v` are: A_ALL or A_OWN (+1: their sort numbers).
  function cellSlot(a, v) {
    const layout = layouts[v.layout] || { own: 0 };
    return layout.own && a[A_OWN] ? A_OWN : A_ALL;
  }
  const cellsOf = (a, v) => a[cellSlot(a, v)].split(SEP);
  function cellSet(v) {
    const layout = layouts[v.layout] || { own: 0 };
    return layout.own ? 1 : 0;
  }

  const counts = views.map(() => 0);
  for (let i = 0; i < articles.length; i++) {
    const a = articles[i];
    for (let v = 0; v < views.length; v++) if (inView(views[v], a)) counts[v]++;
  }

  const nav = $("views");
  const navButtons = views.map((v, i) => {
    if (i === 1 || (i === 5 && views.length > 5)) nav.appendChild(el("div", "sep"));
    const b = el("button");
    b.type = "button";
    b.dataset.view = String(i);
    b.appendChild(el("span", "", v.name));
    b.appendChild(el("span", "n", counts[i].toLocaleString()));
    b.addEventListener("click", () => {
      selectView(i);
      closeDrawer();
    });
    nav.appendChild(b);
    return b;
  });

  function selectView(i) {
    if (!views[i]) i = 0;
    state.view = i;
    navButtons.forEach((b, n) => b.setAttribute("aria-current", n === i ? "true" : "false"));
    state.sortColumn = -1;
    state.sortDescending = false;
    const v = views[i];
    const base = [];
    for (let n = 0; n < articles.length; n++) if (inView(v, articles[n])) base.push(n);
    state.base = base;
    buildHeader();
    applyQuery(true);
    $("list").scrollTop = 0;
    writeHash();
  }

  // --- header and sorting ----------------------------------------------------------------------

  function columns() {
    const l = layouts[views[state.view].layout];
    return l ? l.columns : [];
  }
  function alignClass(c) {
    return c.a === 1 ? " r" : c.a === 2 ? " c" : "";
  }

  function buildHeader() {
    const header = $("list-header");
    header.textContent = "";
    columns().forEach((c, i) => {
      const b = el("button", "head" + alignClass(c), c.c);
      b.type = "button";
      b.style.width = c.w + "px";
      b.title = "Sort by " + c.c;
      b.setAttribute("role", "columnheader");
      if (i === state.sortColumn) b.setAttribute("aria-sort", state.sortDescending ? "descending" : "ascending");
      b.addEventListener("click", () => sortBy(i));
      header.appendChild(b);
    });
  }

  function sortBy(i) {
    if (state.sortColumn === i) state.sortDescending = !state.sortDescending;
    else {
      state.sortColumn = i;
      state.sortDescending = false;
    }
    const v = views[state.view];
    const numeric = !!(columns()[i] && columns()[i].n);
    const dir = state.sortDescending ? -1 : 1;
    // Empty cells last in both directions; equal cells keep the collection's order.
    const keyed = state.base.map((n) => {
      const a = articles[n];
      const slot = cellSlot(a, v);
      const t = a[slot].split(SEP)[i] || "";
      const k = numeric && a[slot + 1] ? a[slot + 1].split(SEP)[i] : "";
      return { n, empty: t === "", t, k: k === "" || k === undefined ? NaN : Number(k) };
    });
    keyed.sort((x, y) => {
      if (x.empty !== y.empty) return x.empty ? 1 : -1;
      let r;
      if (!isNaN(x.k) && !isNaN(y.k)) r = x.k - y.k;
      else r = collator.compare(x.t, y.t);
      return r ? r * dir : x.n - y.n;
    });
    state.base = keyed.map((k) => k.n);
    buildHeader();
    applyQuery(true);
  }

  // --- find as you type ------------------------------------------------------------------------

  function textsFor(set) {
    if (!searchTexts[set]) {
      const t = new Array(articles.length);
      for (let n = 0; n < articles.length; n++) {
        const a = articles[n];
        t[n] = (set === 1 && a[A_OWN] ? a[A_OWN] : a[A_ALL]).toLowerCase();
      }
      searchTexts[set] = t;
    }
    return searchTexts[set];
  }

  function applyQuery(fromBase) {
    const q = $("search").value.trim().toLowerCase();
    const narrower = !fromBase && state.query !== "" && q.startsWith(state.query);
    const from = narrower ? state.shown : state.base;
    if (q === "") state.shown = state.base;
    else {
      const texts = textsFor(cellSet(views[state.view]));
      const out = [];
      for (let i = 0; i < from.length; i++) if (texts[from[i]].indexOf(q) !== -1) out.push(from[i]);
      state.shown = out;
    }
    state.query = q;
    const body = $("list-body");
    body.style.height = state.shown.length * state.rowHeight + "px";
    const total = state.base.length;
    $("count").textContent =
      q === "" ? total.toLocaleString() + " items" : state.shown.length.toLocaleString() + " of " + total.toLocaleString();
    render(true);
  }

  const search = $("search");
  search.addEventListener("focus", () => textsFor(cellSet(views[state.view])));
  search.addEventListener("input", (e) => {
    const started = e.timeStamp || performance.now();
    applyQuery(false);
    const done = performance.now();
    requestAnimationFrame(() =>
      timings.keystrokes.push({ query: state.query, rows: state.shown.length, ms: done - started,
        painted: performance.now() - started }));
  });

  // --- the list: only the rows in sight ---------------------------------------------------------

  const list = $("list");
  // The rows drawn, by their place in the list; a row keeps its element while it stays in sight.
  let drawn = new Map();
  function render(force) {
    const top = list.scrollTop;
    const height = list.clientHeight || 600;
    const first = Math.max(0, Math.floor(top / state.rowHeight) - 8);
    const last = Math.min(state.shown.length, Math.ceil((top + height) / state.rowHeight) + 8);
    const body = $("list-body");
    if (force) {
      body.textContent = "";
      drawn = new Map();
    }
    for (const [r, row] of drawn) {
      if (r < first || r >= last) {
        row.remove();
        drawn.delete(r);
      }
    }
    const v = views[state.view];
    const cols = columns();
    const frag = document.createDocumentFragment();
    for (let r = first; r < last; r++) {
      if (drawn.has(r)) continue;
      const n = state.shown[r];
      const cells = cellsOf(articles[n], v);
      const row = el("div", "row" + (r % 2 ? " odd" : ""));
      row.setAttribute("role", "row");
      row.tabIndex = 0;
      row.dataset.index = String(n);
      row.style.top = r * state.rowHeight + "px";
      for (let i = 0; i < cols.length; i++) {
        const c = el("div", "cell" + alignClass(cols[i]), cells[i] === undefined ? "" : cells[i]);
        c.style.width = cols[i].w + "px";
        row.appendChild(c);
      }
      drawn.set(r, row);
      frag.appendChild(row);
    }
    body.appendChild(frag);
    if (timings.firstRows === null && last > first) timings.firstRows = performance.now();
  }
  let pending = false;
  list.addEventListener("scroll", () => {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      render(false);
    });
  });
  window.addEventListener("resize", () => render(true));
  $("list-body").addEventListener("click", (e) => {
    const row = e.target.closest(".row");
    if (row) openArticle(Number(row.dataset.index), true);
  });
  $("list-body").addEventListener("keydown", (e) => {
    const row = e.target.closest(".row");
    if (row && e.key === "Enter") openArticle(Number(row.dataset.index), true);
  });

  const phone = window.matchMedia("(max-width: 700px)");
  function applyRowHeight() {
    state.rowHeight = phone.matches ? 40 : 30;
    $("list-body").style.height = state.shown.length * state.rowHeight + "px";
    render(true);
  }
  phone.addEventListener("change", applyRowHeight);

  // --- the drawer on small screens ---------------------------------------------------------------

  function closeDrawer() {
    nav.classList.remove("open");
    $("views-button").setAttribute("aria-expanded", "false");
  }
  $("views-button").addEventListener("click", () => {
    const open = nav.classList.toggle("open");
    $("views-button").setAttribute("aria-expanded", open ? "true" : "false");
  });

  // --- the item sheet ----------------------------------------------------------------------------

  // null while details.js loads, then its data, or false when it could not be read.
  let sheets = null;
  function loadSheets() {
    const script = document.createElement("script");
    script.src = "details.js";
    script.onload = () => {
      const d = window.KV_DETAILS;
      sheets = d && Array.isArray(d.items) && Array.isArray(d.fields) ? d : false;
      if (state.open >= 0) openArticle(state.open, false);
    };
    script.onerror = () => {
      sheets = false;
      if (state.open >= 0) openArticle(state.open, false);
    };
    document.body.appendChild(script);
  }

  function openArticle(n, remember) {
    const a = articles[n];
    if (!a) return closeArticle();
    state.open = n;
    const k = categories[a[A_CAT] - 1];
    $("article-category").textContent = k ? k.name : "";
    $("article-title").textContent = a[A_TITLE] || "";
    const pics = $("article-pictures");
    pics.textContent = "";
    for (const p of [1, 2]) {
      if (!(a[A_PICS] & p)) continue;
      const link = el("a");
      link.href = "pictures/" + n + "-" + p + ".jpg";
      link.target = "_blank";
      link.rel = "noopener";
      const img = el("img");
      img.src = "pictures/" + n + "-" + p + "s.jpg";
      img.alt = "Picture " + p;
      link.appendChild(img);
      pics.appendChild(link);
    }
    const fields = $("article-fields");
    fields.textContent = "";
    const groups = (data.groups || []).map((g) => {
      const s = el("section");
      s.appendChild(el("h3", "", g));
      const dl = el("dl");
      s.appendChild(dl);
      return { s, dl, used: false };
    });
    const details = sheets ? sheets.items[2 * n] || "" : "";
    for (const pair of details ? details.split(SEP) : []) {
      const at = pair.indexOf(PAIR);
      const f = sheets.fields[Number(pair.slice(0, at))];
      const g = f && groups[f.g];
      if (at < 0 || !g) continue;
      g.dl.appendChild(el("dt", "", f.c));
      g.dl.appendChild(el("dd", "", pair.slice(at + 1)));
      g.used = true;
    }
    groups.forEach((g) => g.used && fields.appendChild(g.s));
    if (!sheets)
      fields.appendChild(el("p", "note", sheets === null ? "Loading\u2026" :
        "The item details (details.js) could not be read. Publish the collection again."));
    $("article-text").textContent = sheets ? sheets.items[2 * n + 1] || "" : "";
    const wasOpen = !$("article").hidden;
    $("article").hidden = false;
    if (!wasOpen) $("article-close").focus();
    if (remember) writeHash();
  }
  function closeArticle() {
    if (state.open < 0) return;
    const n = state.open;
    state.open = -1;
    $("article").hidden = true;
    writeHash();
    const row = $("list-body").querySelector('.row[data-index="' + n + '"]');
    if (row) row.focus();
  }
  function step(by) {
    const at = state.shown.indexOf(state.open);
    const to = state.shown[at + by];
    if (at >= 0 && to !== undefined) openArticle(to, true);
  }
  $("article-close").addEventListener("click", closeArticle);
  $("article-prev").addEventListener("click", () => step(-1));
  $("article-next").addEventListener("click", () => step(1));
  $("article").addEventListener("click", (e) => {
    if (e.target === $("article")) closeArticle();
  });
  document.addEventListener("keydown", (e) => {
    if (e.key === "Escape") {
      if (state.open >= 0) closeArticle();
      else closeDrawer();
    }
  });

  // --- the address: #v=VIEW&a=ITEM, so that a link or the back button finds the same place ------

  let writingHash = false;
  function writeHash() {
    const h = "#v=" + state.view + (state.open >= 0 ? "&a=" + state.open : "");
    if (location.hash !== h) {
      writingHash = true;
      location.hash = h;
    }
  }
  function readHash() {
    const p = new URLSearchParams(location.hash.slice(1));
    const v = Number(p.get("v") || 0);
    const a = p.has("a") ? Number(p.get("a")) : -1;
    if (v !== state.view || !state.base.length) selectView(Number.isInteger(v) ? v : 0);
    if (a >= 0 && a !== state.open) openArticle(a, false);
    else if (a < 0) closeArticle();
  }
  window.addEventListener("hashchange", () => {
    if (writingHash) {
      writingHash = false;
      return;
    }
    readHash();
  });

  state.rowHeight = phone.matches ? 40 : 30;
  readHash();
  if (!state.base.length && state.view === 0) selectView(0);
  // The sheets' data after the first rows have been painted.
  requestAnimationFrame(() => setTimeout(loadSheets, 0));
})();
