// The web catalogue of a KV Rolvenda collection. Reads the list's data script (window.KV_CATALOGUE),
// shows the views of the category menu, a list that draws only the rows in sight (a table, or on a
// narrow screen one card per item), find as you type over the shown texts, sorting by a column,
// an item sheet whose data is read in parts (details/K.js) when a sheet of the part opens, and the
// storage places, each a checklist of its items (#place/ID).
// Every text of the collection goes into the page as text (textContent, title), never as markup.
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
  const str = (x) => (typeof x === "string" ? x : "");

  if (!data || data.version !== 2 || !Array.isArray(data.category) || !Array.isArray(data.cells)) {
    const m = $("message");
    m.textContent = "The catalogue's data file (data.js) is missing or damaged. Publish the collection again.";
    m.hidden = false;
    return;
  }

  // --- columns: every row's text in one string ---------------------------------------------------

  // Where each of `rows` rows starts in `text` (rows separated by `sep`); one more entry: the end
  // of the last row plus one. A text with fewer separators than rows gives empty rows at its end.
  function rowStarts(text, rows, sep) {
    const starts = new Uint32Array(rows + 1);
    let at = 0;
    for (let r = 0; r < rows; r++) {
      starts[r] = at;
      const i = at <= text.length ? text.indexOf(sep, at) : -1;
      at = i === -1 ? text.length + 1 : i + 1;
    }
    starts[rows] = at;
    return starts;
  }

  // A column of the data: the texts of `rows` rows in one string, found by their offsets, which
  // are worked out as far as the rows read so far (the first rows show before the rest is known).
  class Column {
    constructor(text, rows, sep) {
      this.text = str(text);
      this.rows = rows;
      this.sep = sep;
      this.starts = null; // starts[0..known]: where rows 0..known begin
      this.known = 0;
      this.lower = null;
      this.lowerStarts = null;
    }
    // Works out the offsets up to row `r` and the start of the row after it.
    reach(r) {
      if (!this.starts) this.starts = new Uint32Array(this.rows + 1);
      const t = this.text, s = this.starts, last = Math.min(r, this.rows - 1);
      let at = s[this.known];
      for (; this.known <= last; this.known++) {
        s[this.known] = at;
        const i = at <= t.length ? t.indexOf(this.sep, at) : -1;
        at = i === -1 ? t.length + 1 : i + 1;
      }
      s[this.known] = at;
    }
    cell(r) {
      if (!(r >= 0 && r < this.rows)) return "";
      if (r >= this.known) this.reach(r);
      return this.text.slice(this.starts[r], this.starts[r + 1] - 1);
    }
    // The lower-case copy the search looks in.
    prepareSearch() {
      if (this.lower) return;
      this.reach(this.rows);
      this.lower = this.text.toLowerCase();
      this.lowerStarts =
        this.lower.length === this.text.length ? this.starts : rowStarts(this.lower, this.rows, this.sep);
    }
    // Marks hit[r] for every row whose text holds `q` (lower case, without a separator).
    search(q, hit) {
      this.prepareSearch();
      const t = this.lower, s = this.lowerStarts, rows = this.rows;
      let r = 0;
      for (let i = t.indexOf(q); i !== -1; ) {
        while (r < rows && s[r + 1] <= i) r++;
        if (r >= rows) break;
        hit[r] = 1;
        // The rest of this row needs no look, nor do rows found already.
        do r++;
        while (r < rows && hit[r]);
        if (r >= rows) break;
        i = t.indexOf(q, s[r]);
      }
    }
  }

  const count = data.category.length;
  const categories = Array.isArray(data.categories) ? data.categories : [];
  const layouts = Array.isArray(data.layouts) ? data.layouts : [];
  const views = (Array.isArray(data.views) ? data.views : []).filter((v) => v && typeof v === "object");
  if (!views.length) views.push({ name: "All items", layout: 0 });
  const groupNames = Array.isArray(data.groups) ? data.groups : [];
  const fieldsOfSheets = Array.isArray(data.fields) ? data.fields : [];
  const partSize = Number.isInteger(data.parts) && data.parts > 0 ? data.parts : 500;
  const makers = new Column(data.makers, count, "\n");
  const pictures = str(data.pictures);
  const picturesOf = (n) => (pictures.charCodeAt(n) - 48) & 3;
  // The locale's collation and number format are made when first needed (making them takes
  // longer than showing the first rows): counts show plain digits until the first rows are shown.
  let collator = null;
  let numbers = null;
  const number = (n) => (numbers ? numbers.format(n) : String(n));

  // Each article's category (0: none), how many articles each category holds and each article's
  // place among its category's: its row in the cells of a category layout.
  const cat = new Int32Array(count);
  const catCount = new Int32Array(categories.length + 1);
  const rank = new Int32Array(count);
  for (let n = 0; n < count; n++) {
    const k = data.category[n];
    cat[n] = Number.isInteger(k) && k > 0 && k <= categories.length ? k : 0;
    rank[n] = catCount[cat[n]]++;
  }
  const kindOf = (k) => (categories[k - 1] ? categories[k - 1].kind | 0 : 0);
  const isCategory = (k) => Number.isInteger(k) && k > 0 && k <= categories.length;

  // The all-items cells: per column, every article's cell.
  const allCells = (Array.isArray(data.cells[0]) ? data.cells[0] : []).map((t) => new Column(t, count, "\n"));
  // The titles, or the number of the all-items column that shows them.
  const titles = typeof data.titles === "number" && allCells[data.titles] ?
    allCells[data.titles] : new Column(data.titles, count, "\n");

  // The cells a layout reads: the all-items cells, or a category's own, whose columns are the
  // category's articles (rows by `rank`) or the number of an all-items column with the same texts.
  // A column is read through { col, byRank }.
  const sources = [];
  function sourceOf(layout) {
    const l = layouts[layout];
    const own = layout > 0 && isCategory(layout) && l && l.own && Array.isArray(data.cells[layout]);
    const at = own ? layout : 0;
    if (!sources[at]) sources[at] = { at, own, columns: readColumns(data.cells[at], at, allCells, "\n") };
    return sources[at];
  }
  // The columns of layout `at` from `texts` (strings, or numbers of all-items columns in `all`).
  function readColumns(texts, at, all, sep) {
    const rows = at ? catCount[at] : count;
    return (Array.isArray(texts) ? texts : []).map((t) =>
      typeof t === "number" ? { col: all[t] || null, byRank: false } :
        { col: str(t) !== "" ? new Column(t, rows, sep) : null, byRank: at !== 0 });
  }

  // The numbers to sort by (keys.js: KV_KEYS, laid out like the cells), read when a column is
  // first sorted: null until then, a promise while it loads, then per layout its key columns.
  let keys = null;
  function loadKeys() {
    if (!keys)
      keys = new Promise((resolve) => {
        const script = document.createElement("script");
        script.src = "keys.js";
        const done = () => {
          const k = Array.isArray(window.KV_KEYS) ? window.KV_KEYS : [];
          delete window.KV_KEYS;
          script.remove();
          const all = readColumns(k[0], 0, [], ",").map((e) => e.col);
          keys = k.map((t, at) => (at === 0 ? all.map((col) => ({ col, byRank: false })) :
            Array.isArray(t) ? readColumns(t, at, all, ",") : []));
          resolve();
        };
        script.onload = done;
        script.onerror = done;
        document.body.appendChild(script);
      });
    return keys;
  }
  // The text of column entry `e` for article `n`.
  const cellOf = (e, n) => (e && e.col ? e.col.cell(e.byRank ? rank[n] : n) : "");

  const state = {
    view: 0, base: new Int32Array(0), shown: new Int32Array(0), query: "", sortColumn: -1,
    sortDescending: false, cards: false, rowHeight: 30, open: -1,
  };

  document.title = str(data.title) || "Collection";
  $("title").textContent = str(data.title) || "Collection";
  $("title").title = str(data.title);
  const hidden = [];
  if (!data.privacy || !data.privacy.prices) hidden.push("prices");
  if (!data.privacy || !data.privacy.dealers) hidden.push("dealers");
  if (!data.privacy || !data.privacy.storage) hidden.push("storage places");
  if (!data.privacy || !data.privacy.texts) hidden.push("texts");
  $("footer").textContent =
    "Published " + str(data.published) + " with KV Rolvenda" +
    (hidden.length ? " \u2013 not shown: " + hidden.join(", ") : "");

  // --- views -----------------------------------------------------------------------------------

  function inView(v, n) {
    if (v.category !== undefined) return cat[n] === v.category;
    if (v.mask !== undefined) return (kindOf(cat[n]) & v.mask) !== 0;
    return true;
  }
  function viewCount(v) {
    if (v.category !== undefined) return isCategory(v.category) ? catCount[v.category] : 0;
    if (v.mask === undefined) return count;
    let c = 0;
    for (let k = 1; k <= categories.length; k++) if (kindOf(k) & v.mask) c += catCount[k];
    return c;
  }
  // The view that shows an article: its category's, or all items when the menu lacks it.
  function ownView(n) {
    const i = views.findIndex((v) => cat[n] > 0 && v.category === cat[n]);
    return i >= 0 ? i : 0;
  }
  // A view's articles in the collection's order.
  function members(v) {
    if (v.category === undefined && v.mask === undefined) {
      const all = new Int32Array(count);
      for (let n = 0; n < count; n++) all[n] = n;
      return all;
    }
    const out = new Int32Array(viewCount(v));
    let m = 0;
    for (let n = 0; n < count && m < out.length; n++) if (inView(v, n)) out[m++] = n;
    return out.subarray(0, m);
  }

  const nav = $("views");
  const navButtons = views.map((v, i) => {
    if (i === 1 || (i === 5 && views.length > 5)) nav.appendChild(el("div", "sep"));
    const b = el("button");
    b.type = "button";
    b.dataset.view = String(i);
    b.title = str(v.name);
    b.appendChild(el("span", "name", str(v.name)));
    b.appendChild(el("span", "n", number(viewCount(v))));
    b.addEventListener("click", () => {
      selectView(i, "push");
      closeDrawer();
    });
    nav.appendChild(b);
    return b;
  });

  function selectView(i, how) {
    if (!views[i]) i = 0;
    state.view = i;
    navButtons.forEach((b, n) => b.setAttribute("aria-current", n === i ? "true" : "false"));
    state.sortColumn = -1;
    state.sortDescending = false;
    state.base = members(views[i]);
    buildHeader();
    applyQuery();
    list.scrollTop = 0;
    record(how);
  }

  // --- header and sorting ----------------------------------------------------------------------

  function columns() {
    const l = layouts[views[state.view].layout];
    return l && Array.isArray(l.columns) ? l.columns : [];
  }
  function alignClass(c) {
    return c.a === 1 ? " r" : c.a === 2 ? " c" : "";
  }

  function buildHeader() {
    const header = $("list-header");
    header.textContent = "";
    if (state.cards) {
      // Cards have no columns to click: a choice of the column and a button for the direction.
      const label = el("label", "sort", "Sort by ");
      const choice = el("select");
      choice.id = "sort-by";
      choice.appendChild(el("option", "", "List order")).value = "-1";
      columns().forEach((c, i) => (choice.appendChild(el("option", "", str(c.c))).value = String(i)));
      choice.value = String(state.sortColumn);
      choice.addEventListener("change", () => sortBy(Number(choice.value)));
      label.appendChild(choice);
      const direction = el("button", "", state.sortDescending ? "\u25BC" : "\u25B2");
      direction.id = "sort-direction";
      direction.type = "button";
      direction.title = state.sortDescending ? "Descending" : "Ascending";
      direction.disabled = state.sortColumn < 0;
      direction.addEventListener("click", () => sortBy(state.sortColumn));
      header.appendChild(label);
      header.appendChild(direction);
      return;
    }
    columns().forEach((c, i) => {
      const b = el("button", "head" + alignClass(c), str(c.c));
      b.type = "button";
      b.style.width = (c.w | 0) + "px";
      b.title = "Sort by " + str(c.c);
      b.setAttribute("role", "columnheader");
      if (i === state.sortColumn) b.setAttribute("aria-sort", state.sortDescending ? "descending" : "ascending");
      b.addEventListener("click", () => sortBy(i));
      header.appendChild(b);
    });
  }

  // Sorts by column `i` (again: reversed; -1: the collection's order).
  function sortBy(i) {
    if (i >= 0 && state.sortColumn === i) state.sortDescending = !state.sortDescending;
    else {
      state.sortColumn = i;
      state.sortDescending = false;
    }
    applySort(performance.now());
  }
  function applySort(started) {
    const i = state.sortColumn;
    const numeric = !!(columns()[i] && columns()[i].n);
    if (numeric && !Array.isArray(keys)) {
      // The numbers first; the sort asked for last is done when they are there.
      buildHeader();
      loadKeys().then(() => applySort(started));
      return;
    }
    const base = members(views[state.view]);
    const src = sourceOf(views[state.view].layout);
    const col = src.columns[i];
    if (i < 0 || !col) {
      state.base = base;
    } else {
      const numbers = numeric ? (keys[src.at] || [])[i] : null;
      const m = base.length;
      // Numbers where the column has them; the texts are needed only when a row lacks one.
      const nums = new Float64Array(m).fill(NaN);
      let allNumbers = !!(numbers && numbers.col);
      if (allNumbers) {
        for (let j = 0; j < m; j++) {
          const k = cellOf(numbers, base[j]);
          nums[j] = k === "" ? NaN : Number(k);
          if (isNaN(nums[j])) allNumbers = false;
        }
      }
      let texts = null;
      const ranks = new Int32Array(m);
      if (!allNumbers) {
        texts = new Array(m);
        for (let j = 0; j < m; j++) texts[j] = cellOf(col, base[j]);
        // The texts are collated once per distinct text; the rows then sort by that rank.
        const distinct = new Map();
        for (const t of texts) distinct.set(t, 0);
        if (!collator) collator = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });
        const sorted = [...distinct.keys()].sort(collator.compare);
        sorted.forEach((t, k) => distinct.set(t, k > 0 && collator.compare(sorted[k - 1], t) === 0 ?
          distinct.get(sorted[k - 1]) : k));
        for (let j = 0; j < m; j++) ranks[j] = distinct.get(texts[j]);
      }
      const dir = state.sortDescending ? -1 : 1;
      // Empty cells last in both directions; equal cells keep the collection's order.
      const order = new Int32Array(m);
      for (let j = 0; j < m; j++) order[j] = j;
      order.sort((x, y) => {
        if (texts) {
          const ex = texts[x] === "", ey = texts[y] === "";
          if (ex !== ey) return ex ? 1 : -1;
        }
        let r;
        if (!isNaN(nums[x]) && !isNaN(nums[y])) r = nums[x] - nums[y];
        else r = ranks[x] - ranks[y];
        return r ? r * dir : x - y;
      });
      state.base = order.map((j) => base[j]);
    }
    buildHeader();
    applyQuery();
    timings.sorts = (timings.sorts || []).concat([{ column: i, ms: performance.now() - started }]);
  }

  // --- find as you type ------------------------------------------------------------------------

  function applyQuery() {
    const q = search.value.trim().toLowerCase().replace(/[\r\n]+/g, " ");
    if (q === "") state.shown = state.base;
    else {
      const src = sourceOf(views[state.view].layout);
      // Hits by article, and by place in the category for a category's own cells.
      const hit = new Uint8Array(count);
      const hitOwn = src.own ? new Uint8Array(catCount[views[state.view].layout]) : null;
      for (const e of src.columns) if (e.col) e.col.search(q, e.byRank ? hitOwn : hit);
      // A card shows the title and the manufacturer with the number too.
      if (state.cards) {
        titles.search(q, hit);
        makers.search(q, hit);
      }
      state.shown = state.base.filter((n) => hit[n] || (hitOwn && hitOwn[rank[n]]));
    }
    state.query = q;
    $("list-body").style.height = state.shown.length * state.rowHeight + "px";
    showCount();
    render(true);
  }
  function showCount() {
    const total = state.base.length;
    $("count").textContent =
      state.query === "" ? number(total) + " items" : number(state.shown.length) + " of " + number(total);
  }

  const search = $("search");
  // The search's copies are made when the box is entered, before the first keystroke.
  search.addEventListener("focus", () => {
    for (const e of sourceOf(views[state.view].layout).columns) if (e.col) e.col.prepareSearch();
    if (state.cards) {
      titles.prepareSearch();
      makers.prepareSearch();
    }
  });
  search.addEventListener("input", (e) => {
    const started = e.timeStamp || performance.now();
    applyQuery();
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
    const src = sourceOf(views[state.view].layout);
    const cols = columns();
    const frag = document.createDocumentFragment();
    for (let r = first; r < last; r++) {
      if (drawn.has(r)) continue;
      const row = drawRow(state.shown[r], src, cols);
      row.className = "row" + (r % 2 ? " odd" : "");
      row.style.top = r * state.rowHeight + "px";
      drawn.set(r, row);
      frag.appendChild(row);
    }
    body.appendChild(frag);
    if (timings.firstRows === null && last > first) timings.firstRows = performance.now();
  }

  function drawRow(n, src, cols) {
    const row = el("div");
    row.setAttribute("role", "row");
    row.tabIndex = 0;
    row.dataset.index = String(n);
    const cell = (i) => cellOf(src.columns[i], n);
    if (!state.cards) {
      for (let i = 0; i < cols.length; i++) {
        const c = el("div", "cell" + alignClass(cols[i]), cell(i));
        c.style.width = (cols[i].w | 0) + "px";
        row.appendChild(c);
      }
      return row;
    }
    // A card: the thumbnail, the title, manufacturer and number, then the view's other values.
    const p = picturesOf(n);
    if (p) {
      const img = el("img", "thumb");
      img.alt = "";
      img.loading = "lazy";
      img.src = "pictures/" + n + "-" + (p & 1 ? 1 : 2) + "s.jpg";
      row.appendChild(img);
    } else {
      row.appendChild(el("div", "thumb"));
    }
    const card = el("div", "card");
    card.appendChild(el("div", "card-title", titles.cell(n)));
    card.appendChild(el("div", "card-maker", makers.cell(n)));
    const values = el("div", "card-values");
    for (let i = 0; i < cols.length; i++) {
      const t = cols[i].k ? "" : cell(i);
      if (t === "") continue;
      const kv = el("span", "kv");
      kv.appendChild(el("span", "k", str(cols[i].c)));
      kv.appendChild(document.createTextNode("\u00A0" + t));
      values.appendChild(kv);
    }
    card.appendChild(values);
    row.appendChild(card);
    return row;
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
    if (row) openArticle(Number(row.dataset.index), "push");
  });
  $("list-body").addEventListener("keydown", (e) => {
    const row = e.target.closest(".row");
    if (row && e.key === "Enter") openArticle(Number(row.dataset.index), "push");
  });

  // Below 700 px the list shows cards, which need no sideways scrolling.
  const phone = window.matchMedia("(max-width: 700px)");
  function applyWidth() {
    state.cards = phone.matches;
    state.rowHeight = state.cards ? 84 : 30;
    list.classList.toggle("cards", state.cards);
    buildHeader();
    applyQuery();
  }
  phone.addEventListener("change", applyWidth);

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

  // The parts of the sheets' data read so far: an array (per article its details and its text),
  // null while the part loads, false when it could not be read. At most a few are kept.
  const parts = new Map();
  function partOf(n) {
    const k = Math.floor(n / partSize);
    if (parts.has(k)) return parts.get(k);
    parts.set(k, null);
    for (const old of parts.keys()) {
      if (parts.size <= 12) break;
      if (old !== k) parts.delete(old);
    }
    const name = "KV_DETAILS_" + k;
    const script = document.createElement("script");
    script.src = "details/" + k + ".js";
    const done = (items) => {
      parts.set(k, items);
      delete window[name];
      script.remove();
      if (state.open >= 0 && Math.floor(state.open / partSize) === k) showArticle(state.open);
    };
    script.onload = () => done(Array.isArray(window[name]) ? window[name] : false);
    script.onerror = () => done(false);
    document.body.appendChild(script);
    return null;
  }

  function showArticle(n) {
    const k = categories[cat[n] - 1];
    const category = $("article-category");
    category.textContent = k ? str(k.name) : "";
    category.title = category.textContent;
    $("article-title").textContent = titles.cell(n);
    const part = partOf(n);
    const at = 3 * (n % partSize);
    // Every picture with its caption once the sheet's data is read; until then the first two.
    const pics = $("article-pictures");
    pics.textContent = "";
    let shown = [1, 2].filter((p) => picturesOf(n) & p).map((p) => [p, ""]);
    if (part && typeof part[at + 2] === "string") {
      shown = [];
      for (const pair of part[at + 2] ? part[at + 2].split("\uE000") : []) {
        const sep = pair.indexOf("\uE001");
        const p = Number(sep < 0 ? pair : pair.slice(0, sep));
        if (Number.isInteger(p) && p > 0) shown.push([p, sep < 0 ? "" : pair.slice(sep + 1)]);
      }
    }
    for (const [p, caption] of shown) {
      const figure = el("figure");
      const link = el("a");
      link.href = "pictures/" + n + "-" + p + ".jpg";
      link.target = "_blank";
      link.rel = "noopener";
      const img = el("img");
      img.src = "pictures/" + n + "-" + p + "s.jpg";
      img.alt = caption || "Picture " + p;
      link.appendChild(img);
      figure.appendChild(link);
      if (caption) figure.appendChild(el("figcaption", "", caption));
      pics.appendChild(figure);
    }
    const fields = $("article-fields");
    fields.textContent = "";
    const groups = groupNames.map((g) => {
      const s = el("section");
      s.appendChild(el("h3", "", str(g)));
      const dl = el("dl");
      s.appendChild(dl);
      return { s, dl, used: false };
    });
    const details = part ? str(part[at]) : "";
    for (const pair of details ? details.split("\uE000") : []) {
      const sep = pair.indexOf("\uE001");
      const f = fieldsOfSheets[Number(pair.slice(0, sep))];
      const g = f && groups[f.g];
      if (sep < 0 || !g) continue;
      g.dl.appendChild(el("dt", "", str(f.c)));
      g.dl.appendChild(el("dd", "", pair.slice(sep + 1)));
      g.used = true;
    }
    groups.forEach((g) => g.used && fields.appendChild(g.s));
    if (!part)
      fields.appendChild(el("p", "note", part === null ? "Loading\u2026" :
        "The item details (details/" + Math.floor(n / partSize) + ".js) could not be read. Publish the collection again."));
    $("article-text").textContent = part ? str(part[at + 1]) : "";
  }

  // Opens the sheet of article `n`; `how` records it in the browser's history: "push" (a new
  // entry, from the list), "replace" (stepping) or "none" (the history moved already).
  function openArticle(n, how) {
    if (!(Number.isInteger(n) && n >= 0 && n < count)) return;
    state.open = n;
    showArticle(n);
    const wasOpen = !$("article").hidden;
    $("article").hidden = false;
    if (!wasOpen) $("article-close").focus();
    record(how);
  }
  // Closes the sheet; `how` "user" returns to the history entry before the sheet.
  function closeArticle(how) {
    if (state.open < 0) return;
    const n = state.open;
    state.open = -1;
    $("article").hidden = true;
    if (how === "user") {
      if (history.state && history.state.sheet) history.back();
      else record("replace");
    }
    const row = $("list-body").querySelector('.row[data-index="' + n + '"]');
    if (row) row.focus();
  }
  function step(by) {
    const at = state.shown.indexOf(state.open);
    const to = at >= 0 ? state.shown[at + by] : undefined;
    if (to !== undefined) openArticle(to, "replace");
  }
  $("article-close").addEventListener("click", () => closeArticle("user"));
  $("article-prev").addEventListener("click", () => step(-1));
  $("article-next").addEventListener("click", () => step(1));
  $("article").addEventListener("click", (e) => {
    if (e.target === $("article")) closeArticle("user");
  });
  document.addEventListener("keydown", (e) => {
    if (e.key === "Escape") {
      if (state.open >= 0) closeArticle("user");
      else if (placeShown >= 0) closePlace();
      else closeDrawer();
    }
  });

  // --- storage places: #places lists them, #place/ID shows one as a checklist --------------------
  // Only in a catalogue published with the storage places. The ID is the collection's own, which
  // the QR code of the place's box label names too. The ticks stay in this browser (per place and
  // publication) until they are cleared.

  const places = (Array.isArray(data.places) ? data.places : []).filter(
    (p) => p && typeof p === "object" && Number.isInteger(p.id) && p.id > 0);
  const placeById = new Map(places.map((p) => [p.id, p]));
  const parentOf = (p) => (p.parent !== p.id && placeById.has(p.parent) ? p.parent : 0);
  const placeKids = new Map();
  for (const p of places) {
    const parent = parentOf(p);
    if (!placeKids.has(parent)) placeKids.set(parent, []);
    placeKids.get(parent).push(p);
  }
  // The places from the top down to `p`, whose names joined by " / " are its path; a circle of
  // parents ends the walk.
  function chainOf(p) {
    const chain = [];
    const seen = new Set();
    for (let q = p; q && !seen.has(q.id); q = placeById.get(parentOf(q))) {
      seen.add(q.id);
      chain.unshift(q);
    }
    return chain;
  }
  const pathOf = (p) => chainOf(p).map((q) => str(q.name)).join(" / ");
  const itemsOf = (p) => (Array.isArray(p.items) ? p.items : []).filter((n) => Number.isInteger(n) && n >= 0 && n < count);
  // The place and the places inside it, each with its depth below it, in the tree's order.
  function within(p) {
    const out = [];
    const seen = new Set();
    const walk = (q, depth) => {
      if (seen.has(q.id)) return;
      seen.add(q.id);
      out.push({ place: q, depth });
      for (const k of placeKids.get(q.id) || []) walk(k, depth + 1);
    };
    walk(p, 0);
    return out;
  }
  const countWithin = (p) => within(p).reduce((n, w) => n + itemsOf(w.place).length, 0);

  const tickKey = (id) => "kv-rolvenda:" + str(data.title) + ":" + str(data.published) + ":place:" + id;
  function ticksOf(id) {
    try {
      const t = JSON.parse(localStorage.getItem(tickKey(id)) || "[]");
      return new Set(Array.isArray(t) ? t : []);
    } catch (e) {
      return new Set();
    }
  }
  function keepTicks(id, ticks) {
    try {
      if (ticks.size) localStorage.setItem(tickKey(id), JSON.stringify([...ticks]));
      else localStorage.removeItem(tickKey(id));
    } catch (e) { /* a browser that keeps nothing: the ticks last as long as the page */ }
  }

  let placeShown = -1;        // the place shown (0: the list of places), -1 none
  let placeFromPage = false;  // the page went there itself, so Back returns to where it was

  function placeLink(p, text) {
    const a = el("a", "", text);
    a.href = "#place/" + p.id;
    return a;
  }

  function showPlace(id) {
    placeShown = id;
    const box = $("place-items");
    box.textContent = "";
    $("place-path").textContent = "";
    $("place-count").textContent = "";
    $("place-clear").hidden = true;
    const p = placeById.get(id);
    if (id === 0 || !p) {
      $("place-title").textContent = "Storage places";
      let note = "";
      if (!data.privacy || !data.privacy.storage)
        note = "The storage places are not in this catalogue: publish it again with the storage places ticked.";
      else if (!places.length) note = "The collection has no storage places.";
      else if (id !== 0) note = "This storage place is not in the catalogue. Publish the collection again.";
      if (note) box.appendChild(el("p", "empty", note));
      if (!places.length) return;
      const ul = el("ul");
      for (const top of placeKids.get(0) || [])
        for (const w of within(top)) {
          const li = el("li");
          li.style.paddingLeft = 2 + 18 * w.depth + "px";
          li.appendChild(placeLink(w.place, str(w.place.name)));
          li.appendChild(el("span", "n", "\u00A0(" + number(countWithin(w.place)) + ")"));
          ul.appendChild(li);
        }
      box.appendChild(ul);
      return;
    }
    const chain = chainOf(p);
    $("place-path").textContent = chain.slice(0, -1).map((q) => str(q.name)).join(" / ");
    $("place-title").textContent = str(p.name);
    const ticks = ticksOf(id);
    let total = 0;
    const update = () => {
      $("place-count").textContent = number(ticks.size) + " of " + number(total) + " ticked";
      $("place-clear").hidden = ticks.size === 0;
    };
    for (const w of within(p)) {
      const items = itemsOf(w.place);
      if (w.depth > 0) {
        const h = el("h3");
        h.appendChild(placeLink(w.place, chainOf(w.place).slice(chain.length).map((q) => str(q.name)).join(" / ")));
        box.appendChild(h);
      }
      const ul = el("ul");
      for (const n of items) {
        total++;
        const li = el("li");
        const label = el("label");
        const check = el("input");
        check.type = "checkbox";
        check.checked = ticks.has(n);
        li.classList.toggle("ticked", check.checked);
        check.addEventListener("change", () => {
          if (check.checked) ticks.add(n);
          else ticks.delete(n);
          li.classList.toggle("ticked", check.checked);
          keepTicks(id, ticks);
          update();
        });
        label.appendChild(check);
        const text = el("span", "item", titles.cell(n));
        text.appendChild(el("small", "", makers.cell(n)));
        label.appendChild(text);
        li.appendChild(label);
        const open = el("button", "open", "Sheet");
        open.type = "button";
        open.title = "Show the item's sheet";
        open.addEventListener("click", () => openArticle(n, "push"));
        li.appendChild(open);
        ul.appendChild(li);
      }
      if (!items.length && w.depth === 0) ul.appendChild(el("li", "empty", "Nothing stands right in this place."));
      box.appendChild(ul);
    }
    $("place-clear").onclick = () => {
      ticks.clear();
      keepTicks(id, ticks);
      showPlace(id);
    };
    update();
  }
  function openPlace(id) {
    showPlace(id);
    const wasOpen = !$("place").hidden;
    $("place").hidden = false;
    if (!wasOpen) $("place-close").focus();
  }
  function hidePlace() {
    placeShown = -1;
    $("place").hidden = true;
  }
  // Closing: back to where the page was before, or to the list when the address came from outside
  // (a QR code, a bookmark).
  function closePlace() {
    if (placeShown < 0) return;
    if (placeFromPage) {
      history.back();
    } else {
      hidePlace();
      history.replaceState(null, "", hashOf());
    }
  }
  $("place-close").addEventListener("click", closePlace);
  $("place").addEventListener("click", (e) => {
    if (e.target === $("place")) closePlace();
  });
  if (places.length || (data.privacy && data.privacy.storage)) {
    nav.appendChild(el("div", "sep"));
    const b = el("button");
    b.type = "button";
    b.id = "places-button";
    b.appendChild(el("span", "name", "Storage places"));
    b.appendChild(el("span", "n", String(places.length)));
    b.addEventListener("click", () => {
      closeDrawer();
      location.hash = "#places";
    });
    nav.appendChild(b);
  }

  // --- the address: #v=VIEW&a=ITEM, so that a link or the back button finds the same place ------
  // A view chosen and a sheet opened add an entry; stepping through sheets replaces it, and
  // closing a sheet returns to the entry before it, so that Back always leaves the sheet.

  const hashOf = () => "#v=" + state.view + (state.open >= 0 ? "&a=" + state.open : "");
  function record(how) {
    const h = hashOf();
    if (how === "push" && location.hash !== h) history.pushState({ sheet: state.open >= 0 }, "", h);
    else if (how === "replace" && location.hash !== h)
      history.replaceState({ sheet: state.open >= 0 && !!(history.state && history.state.sheet) }, "", h);
  }
  function readHash() {
    const place = /^#place\/(\d{1,15})$/.exec(location.hash);
    if (place || location.hash === "#places") {
      if (!started) selectView(0, "none");
      closeArticle("none");
      placeFromPage = started;
      openPlace(place ? Number(place[1]) : 0);
      return;
    }
    hidePlace();
    const p = new URLSearchParams(location.hash.slice(1));
    let v = Number(p.get("v") || 0);
    if (!Number.isInteger(v) || !views[v]) v = 0;
    const a = p.has("a") ? Number(p.get("a")) : -1;
    const valid = Number.isInteger(a) && a >= 0 && a < count;
    // An article asked for in a view that does not hold it shows in its own view.
    if (valid && !inView(views[v], a)) v = ownView(a);
    if (v !== state.view || !started) selectView(v, "none");
    if (valid) {
      if (a !== state.open) openArticle(a, "none");
    } else {
      closeArticle("none");
    }
    // What the address asked for and what is shown differ: the address says what is shown.
    const h = hashOf();
    if (location.hash !== h) history.replaceState(history.state, "", h);
  }
  window.addEventListener("popstate", readHash);
  window.addEventListener("hashchange", readHash);

  let started = false;
  state.cards = phone.matches;
  state.rowHeight = state.cards ? 84 : 30;
  list.classList.toggle("cards", state.cards);
  readHash();
  started = true;
  requestAnimationFrame(() =>
    setTimeout(() => {
      numbers = new Intl.NumberFormat();
      navButtons.forEach((b, i) => (b.querySelector(".n").textContent = number(viewCount(views[i]))));
      showCount();
    }, 0));
})();
