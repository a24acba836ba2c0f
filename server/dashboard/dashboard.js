// The operators' dashboard. Everything shown comes from the read API; every text that came from a
// posted document (network names, countries, variants) is placed with textContent, never as markup,
// because anyone who knows a game key can post a document.
"use strict";

const TOKEN_KEY = "kestrune.operatorToken";
const SVG = "http://www.w3.org/2000/svg";
const COLORS = ["#3b6fe0", "#e0793b", "#2f9e6b", "#9a5bd6", "#d2454a", "#1aa3b5", "#b59a1a", "#6b7689"];

const $ = (id) => document.getElementById(id);

function el(tag, attrs = {}, text) {
  const node = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, v);
  if (text !== undefined) node.textContent = text;
  return node;
}

function svgEl(tag, attrs = {}, text) {
  const node = document.createElementNS(SVG, tag);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, v);
  if (text !== undefined) node.textContent = text;
  return node;
}

const fmt = {
  int: (n) => (n === null || n === undefined ? "–" : Math.round(n).toLocaleString("en-US")),
  pct: (r) => (r === null || r === undefined ? "–" : (r * 100).toFixed(1) + " %"),
  money: (v) => "$" + (v || 0).toFixed(v >= 100 ? 0 : v >= 1 ? 2 : 4),
  dur: (ms) => {
    if (ms === null || ms === undefined) return "–";
    const s = Math.round(ms / 1000);
    return s >= 60 ? Math.floor(s / 60) + " min " + String(s % 60).padStart(2, "0") + " s" : s + " s";
  },
  fps: (v) => (v === null || v === undefined ? "–" : v.toFixed(1)),
  clock: (ms) => {
    if (ms === null || ms === undefined) return "–";
    const s = Math.round(ms / 1000);
    return Math.floor(s / 60) + ":" + String(s % 60).padStart(2, "0");
  },
};

// ---- token ------------------------------------------------------------------------------------------
// A token handed over in the address's fragment (never sent to any server) moves to session storage
// and out of the address bar.
function takeTokenFromAddress() {
  const match = /(?:^#|&)token=([^&]+)/.exec(location.hash);
  if (!match) return;
  sessionStorage.setItem(TOKEN_KEY, decodeURIComponent(match[1]));
  history.replaceState(null, "", location.pathname + location.search);
}

function token() { return sessionStorage.getItem(TOKEN_KEY) || ""; }

class AuthError extends Error {}

async function api(path, options = {}) {
  const response = await fetch(path, {
    ...options,
    headers: { ...(options.headers || {}), Authorization: "Bearer " + token() },
  });
  let body = null;
  try { body = await response.json(); } catch (e) { body = null; }
  if (response.status === 401 || response.status === 403) throw new AuthError((body && body.error) || "not allowed");
  if (!response.ok) throw new Error((body && body.error) || response.statusText);
  return body;
}

// ---- charts -----------------------------------------------------------------------------------------
function empty(container, text = "No data for this period") {
  container.replaceChildren(el("div", { class: "empty" }, text));
}

function niceMax(v) {
  if (!(v > 0)) return 1;
  const p = Math.pow(10, Math.floor(Math.log10(v)));
  for (const m of [1, 2, 4, 6, 8, 10]) if (m * p >= v) return m * p;
  return 10 * p;
}

// Vertical bars, one group per category; `series` is [{name, color, values[], format}].
function barChart(container, categories, series, opts = {}) {
  if (!categories.length) return empty(container);
  const W = opts.width || 420, H = opts.height || 220, L = 44, R = opts.rightAxis ? 40 : 10, T = 14, B = 30;
  const svg = svgEl("svg", { viewBox: `0 0 ${W} ${H}`, role: "img" });
  const top = niceMax(Math.max(...series.flatMap((s) => s.values.map((v) => v || 0))));
  // Counts below 4 would repeat rounded tick labels: give them whole steps.
  const max = opts.axisFormat ? top : Math.max(4, top);
  const plotW = W - L - R, plotH = H - T - B;
  for (let i = 0; i <= 4; i++) {
    const y = T + plotH - (plotH * i) / 4;
    svg.append(svgEl("line", { x1: L, x2: W - R, y1: y, y2: y, class: "axis" }));
    svg.append(svgEl("text", { x: L - 6, y: y + 4, "text-anchor": "end" }, (opts.axisFormat || fmt.int)((max * i) / 4)));
  }
  const groupW = plotW / categories.length;
  const barW = Math.min(38, (groupW * 0.75) / series.length);
  categories.forEach((cat, ci) => {
    const x0 = L + ci * groupW + (groupW - barW * series.length) / 2;
    series.forEach((s, si) => {
      const v = s.values[ci] || 0;
      const h = (plotH * v) / max;
      const x = x0 + si * barW;
      const rect = svgEl("rect", { x, y: T + plotH - h, width: Math.max(1, barW - 2), height: h, rx: 2, fill: s.color });
      rect.append(svgEl("title", {}, `${cat}: ${(s.format || fmt.int)(s.values[ci])}`));
      svg.append(rect);
      if (opts.labels && s.values[ci] !== null && s.values[ci] !== undefined)
        svg.append(svgEl("text", { x: x + barW / 2 - 1, y: T + plotH - h - 3, "text-anchor": "middle", class: "value-label" },
          (s.format || fmt.int)(s.values[ci])));
    });
    svg.append(svgEl("text", { x: L + ci * groupW + groupW / 2, y: H - 10, "text-anchor": "middle" }, String(cat)));
  });
  if (opts.line) {
    // A rate from 0 to 1 over the bars, on its own axis at the right.
    const pts = opts.line.values.map((v, i) => (v === null ? null : [L + i * groupW + groupW / 2, T + plotH - plotH * v]));
    for (let i = 0; i <= 4; i++)
      svg.append(svgEl("text", { x: W - R + 6, y: T + plotH - (plotH * i) / 4 + 4 }, i * 25 + "%"));
    const d = pts.filter(Boolean).map((p, i) => (i ? "L" : "M") + p[0].toFixed(1) + " " + p[1].toFixed(1)).join(" ");
    if (d) svg.append(svgEl("path", { d, fill: "none", stroke: opts.line.color, "stroke-width": 2 }));
    pts.filter(Boolean).forEach((p, i) => {
      const dot = svgEl("circle", { cx: p[0], cy: p[1], r: 3.5, fill: opts.line.color });
      dot.append(svgEl("title", {}, fmt.pct(opts.line.values.filter((v) => v !== null)[i])));
      svg.append(dot);
    });
  }
  container.replaceChildren(svg, legend([...series, ...(opts.line ? [opts.line] : [])]));
}

function legend(series) {
  const box = el("div", { class: "legend" });
  for (const s of series) {
    const item = el("span");
    const swatch = el("i");
    swatch.style.background = s.color;
    item.append(swatch, document.createTextNode(s.name));
    box.append(item);
  }
  return box;
}

// Horizontal bars for a ranked breakdown (networks, countries, formats).
function rankChart(container, rows, valueFormat, color) {
  if (!rows.length) return empty(container);
  const shown = rows.slice(0, 8);
  const W = 420, rowH = 24, L = 110, R = 96, H = shown.length * rowH + 6;
  const svg = svgEl("svg", { viewBox: `0 0 ${W} ${H}`, role: "img" });
  const max = Math.max(...shown.map((r) => r.value)) || 1;
  shown.forEach((r, i) => {
    const y = 3 + i * rowH;
    const w = ((W - L - R) * r.value) / max;
    svg.append(svgEl("text", { x: L - 8, y: y + 15, "text-anchor": "end" }, r.label.length > 16 ? r.label.slice(0, 15) + "…" : r.label));
    const bar = svgEl("rect", { x: L, y: y + 3, width: Math.max(1, w), height: rowH - 8, rx: 3, fill: color });
    bar.append(svgEl("title", {}, `${r.label}: ${valueFormat(r.value)} (${fmt.int(r.count)} impressions)`));
    svg.append(bar);
    svg.append(svgEl("text", { x: L + w + 6, y: y + 15, class: "value-label" }, valueFormat(r.value) + " · " + fmt.int(r.count)));
  });
  container.replaceChildren(svg);
}

// Every bucket of the period, the empty ones at 0, so gaps in play show as gaps.
function fillBuckets(points, since, bucketSeconds) {
  const byTime = new Map(points.map((p) => [p.t, p]));
  const first = Math.floor(since / bucketSeconds) * bucketSeconds;
  const last = Math.floor(Date.now() / 1000 / bucketSeconds) * bucketSeconds;
  const filled = [];
  for (let t = first; t <= last && filled.length < 2000; t += bucketSeconds)
    filled.push(byTime.get(t) || { t, sessions: 0, players: 0 });
  return filled;
}

function lineChart(container, points, bucketSeconds) {
  if (!points.some((p) => p.sessions > 0)) return empty(container);
  const W = 1280, H = 220, L = 48, R = 16, T = 14, B = 28;
  const svg = svgEl("svg", { viewBox: `0 0 ${W} ${H}`, role: "img" });
  const t0 = points[0].t, t1 = Math.max(points[points.length - 1].t, t0 + bucketSeconds);
  const max = Math.max(4, niceMax(Math.max(...points.map((p) => p.sessions))));
  const x = (t) => L + ((W - L - R) * (t - t0)) / (t1 - t0);
  const y = (v) => T + (H - T - B) - ((H - T - B) * v) / max;
  for (let i = 0; i <= 4; i++) {
    svg.append(svgEl("line", { x1: L, x2: W - R, y1: y((max * i) / 4), y2: y((max * i) / 4), class: "axis" }));
    svg.append(svgEl("text", { x: L - 6, y: y((max * i) / 4) + 4, "text-anchor": "end" }, fmt.int((max * i) / 4)));
  }
  const line = points.map((p, i) => (i ? "L" : "M") + x(p.t).toFixed(1) + " " + y(p.sessions).toFixed(1)).join(" ");
  const area = line + ` L${x(points[points.length - 1].t).toFixed(1)} ${y(0)} L${x(t0).toFixed(1)} ${y(0)} Z`;
  svg.append(svgEl("path", { d: area, fill: "rgba(59,111,224,0.12)" }));
  svg.append(svgEl("path", { d: line, fill: "none", stroke: COLORS[0], "stroke-width": 2 }));
  const players = points.map((p, i) => (i ? "L" : "M") + x(p.t).toFixed(1) + " " + y(p.players).toFixed(1)).join(" ");
  svg.append(svgEl("path", { d: players, fill: "none", stroke: COLORS[1], "stroke-width": 1.5, "stroke-dasharray": "4 3" }));
  const hourly = bucketSeconds < 86400;
  const label = (t) => {
    const d = new Date(t * 1000);
    return hourly ? d.toISOString().slice(11, 16) : d.toISOString().slice(5, 10);
  };
  const step = Math.max(1, Math.ceil(points.length / 12));
  points.forEach((p, i) => {
    const dot = svgEl("circle", { cx: x(p.t), cy: y(p.sessions), r: p.sessions ? 3 : 1.5, fill: COLORS[0] });
    dot.append(svgEl("title", {}, `${new Date(p.t * 1000).toISOString().slice(0, 16).replace("T", " ")}: ${p.sessions} sessions, ${p.players} players`));
    svg.append(dot);
    if (i % step === 0) svg.append(svgEl("text", { x: x(p.t), y: H - 8, "text-anchor": "middle" }, label(p.t)));
  });
  container.replaceChildren(svg, legend([{ name: "Sessions", color: COLORS[0] }, { name: "Players", color: COLORS[1] }]));
}

// The variants side by side: one small panel per figure, each on its own scale, one colour per variant.
function variantPanels(container, variants, figures) {
  if (!variants.length) return empty(container);
  const W = 1280, H = 170, gap = 24, panelW = (W - gap * (figures.length - 1)) / figures.length, T = 22, B = 24;
  const svg = svgEl("svg", { viewBox: `0 0 ${W} ${H}`, role: "img" });
  figures.forEach((f, fi) => {
    const x0 = fi * (panelW + gap);
    svg.append(svgEl("text", { x: x0, y: 12, class: "value-label" }, f.title));
    svg.append(svgEl("line", { x1: x0, x2: x0 + panelW, y1: H - B, y2: H - B, class: "axis" }));
    const values = variants.map((v) => f.value(v));
    const max = Math.max(...values.map((v) => v || 0)) || 1;
    const barW = Math.min(60, (panelW / variants.length) * 0.7);
    variants.forEach((v, vi) => {
      const cx = x0 + (panelW / variants.length) * (vi + 0.5);
      const h = ((H - T - B - 14) * (values[vi] || 0)) / max;
      const bar = svgEl("rect", { x: cx - barW / 2, y: H - B - h, width: barW, height: h, rx: 3, fill: COLORS[vi % COLORS.length] });
      bar.append(svgEl("title", {}, `${v.sample || "(no test)"}: ${f.format(values[vi])}`));
      svg.append(bar);
      svg.append(svgEl("text", { x: cx, y: H - B - h - 4, "text-anchor": "middle", class: "value-label" }, f.format(values[vi])));
      svg.append(svgEl("text", { x: cx, y: H - 8, "text-anchor": "middle" }, v.sample || "(no test)"));
    });
  });
  container.replaceChildren(svg);
}

function table(container, columns, rows) {
  if (!rows.length) return empty(container, "Nothing yet");
  const t = el("table");
  const head = el("tr");
  for (const c of columns) head.append(el("th", c.num ? { class: "num" } : {}, c.title));
  t.append(head);
  for (const r of rows) {
    const tr = el("tr");
    for (const c of columns) tr.append(el("td", c.num ? { class: "num" } : {}, c.value(r)));
    t.append(tr);
  }
  container.replaceChildren(t);
}

// ---- figures ----------------------------------------------------------------------------------------
function groupAds(ads, field) {
  const sums = new Map();
  for (const a of ads) {
    const key = a[field] || "(unknown)";
    const s = sums.get(key) || { label: key, value: 0, count: 0 };
    s.value += a.revenue;
    s.count += a.impressions;
    sums.set(key, s);
  }
  return [...sums.values()].sort((a, b) => b.value - a.value || a.label.localeCompare(b.label));
}

function renderStats(s) {
  const t = s.totals || {};
  $("kpi-sessions").textContent = fmt.int(t.sessions);
  $("kpi-players").textContent = fmt.int(t.players);
  $("kpi-levels").textContent = fmt.int(t.levels_played);
  $("kpi-winrate").textContent = fmt.pct(t.win_rate);
  $("kpi-session-length").textContent = fmt.dur(t.avg_session_ms);
  $("kpi-impressions").textContent = fmt.int(t.ad_impressions);
  $("kpi-revenue").textContent = fmt.money(t.ad_revenue);
  $("kpi-fps").textContent = fmt.fps(s.frame_rates.fps_no_ads) + " / " + fmt.fps(s.frame_rates.fps_ads);

  lineChart($("chart-sessions"), fillBuckets(s.sessions_over_time, s.since, s.bucket_seconds), s.bucket_seconds);
  const levels = s.levels;
  barChart($("chart-levels"), levels.map((l) => "L" + l.level),
    [{ name: "Won", color: COLORS[2], values: levels.map((l) => l.won) },
     { name: "Lost", color: COLORS[4], values: levels.map((l) => l.lost) },
     { name: "Unfinished", color: COLORS[7], values: levels.map((l) => l.unfinished) }],
    { rightAxis: true, line: { name: "Win rate", color: COLORS[0], values: levels.map((l) => l.win_rate) } });
  barChart($("chart-median"), levels.map((l) => "L" + l.level),
    [{ name: "Median time of finished levels (min:s)", color: COLORS[5], values: levels.map((l) => l.median_time_ms), format: fmt.clock }],
    { axisFormat: fmt.clock, labels: true });

  const ab = s.ab_variants;
  variantPanels($("chart-ab"), ab, [
    { title: "Win rate", value: (v) => v.win_rate, format: fmt.pct },
    { title: "Levels per session", value: (v) => v.levels_per_session, format: (v) => (v || 0).toFixed(2) },
    { title: "Avg. session", value: (v) => v.avg_session_ms, format: fmt.clock },
    { title: "Revenue per session", value: (v) => v.revenue_per_session, format: fmt.money },
  ]);
  table($("table-ab"), [
    { title: "Variant", value: (v) => v.sample || "(no test)" },
    { title: "Sessions", num: true, value: (v) => fmt.int(v.sessions) },
    { title: "Players", num: true, value: (v) => fmt.int(v.players) },
    { title: "Avg. session", num: true, value: (v) => fmt.dur(v.avg_session_ms) },
    { title: "Levels / session", num: true, value: (v) => (v.levels_per_session || 0).toFixed(2) },
    { title: "Won", num: true, value: (v) => fmt.int(v.levels_won) },
    { title: "Lost", num: true, value: (v) => fmt.int(v.levels_lost) },
    { title: "Win rate", num: true, value: (v) => fmt.pct(v.win_rate) },
    { title: "Impressions", num: true, value: (v) => fmt.int(v.ad_impressions) },
    { title: "Revenue", num: true, value: (v) => fmt.money(v.revenue) },
    { title: "Revenue / session", num: true, value: (v) => fmt.money(v.revenue_per_session) },
  ], ab);

  rankChart($("chart-ads-format"), groupAds(s.ads, "format"), fmt.money, COLORS[0]);
  rankChart($("chart-ads-network"), groupAds(s.ads, "network"), fmt.money, COLORS[3]);
  rankChart($("chart-ads-country"), groupAds(s.ads, "country"), fmt.money, COLORS[2]);

  const versions = s.frame_rates.by_version;
  barChart($("chart-fps"), ["All versions", ...versions.map((v) => v.version || "(none)")],
    [{ name: "Without ads", color: COLORS[0], values: [s.frame_rates.fps_no_ads, ...versions.map((v) => v.fps_no_ads)], format: fmt.fps },
     { name: "With an ad on screen", color: COLORS[1], values: [s.frame_rates.fps_ads, ...versions.map((v) => v.fps_ads)], format: fmt.fps }],
    { labels: true });
}

function renderSessions(list) {
  table($("table-sessions"), [
    { title: "Received (UTC)", value: (r) => new Date(r.received_at * 1000).toISOString().slice(0, 19).replace("T", " ") },
    { title: "Session", value: (r) => String(r.document.session.key).slice(0, 8) },
    { title: "Device", value: (r) => String(r.document.device_key || "").slice(0, 12) },
    { title: "Version", value: (r) => r.document.game_version || "" },
    { title: "Variant", value: (r) => r.document.game_ab_testing || "" },
    { title: "Levels", num: true, value: (r) => fmt.int((r.document.session.games || []).length) },
    { title: "Won", num: true, value: (r) => fmt.int(r.document.session.nb_win) },
    { title: "Lost", num: true, value: (r) => fmt.int(r.document.session.nb_lose) },
    { title: "Playtime", num: true, value: (r) => fmt.dur(r.document.session.playtime) },
    { title: "FPS", num: true, value: (r) => fmt.int(r.document.session.fps) },
  ], list);
}

// ---- settings editor ----------------------------------------------------------------------------------
// The form mirrors the settings record: strings as text fields, booleans as boxes, records as groups.
function buildSettingsForm(form, record, path = []) {
  for (const [key, value] of Object.entries(record)) {
    if (path.length === 0 && key === "key") continue;
    const name = [...path, key].join(".");
    if (value !== null && typeof value === "object") {
      const group = el("fieldset");
      group.append(el("legend", {}, name));
      buildSettingsForm(group, value, [...path, key]);
      form.append(group);
    } else if (typeof value === "boolean") {
      const label = el("label", { class: "check" });
      const box = el("input", { type: "checkbox", "data-path": name });
      box.checked = value;
      label.append(box, document.createTextNode(key));
      form.append(label);
    } else {
      const label = el("label", {}, key);
      const input = el("input", { type: key.includes("token") ? "password" : "text", "data-path": name, autocomplete: "off" });
      input.value = value === null ? "" : String(value);
      label.append(input);
      form.append(label);
    }
  }
}

function readSettingsForm(form) {
  const record = {};
  for (const input of form.querySelectorAll("input[data-path]")) {
    const parts = input.dataset.path.split(".");
    let node = record;
    for (const p of parts.slice(0, -1)) node = node[p] = node[p] || {};
    node[parts[parts.length - 1]] = input.type === "checkbox" ? input.checked : input.value;
  }
  return record;
}

async function loadSettings(gameKey) {
  const form = $("settings-form");
  const record = await api("/api/games/" + encodeURIComponent(gameKey) + "/settings");
  form.replaceChildren();
  buildSettingsForm(form, record);
}

async function saveSettings() {
  const gameKey = $("game").value;
  const status = $("settings-status");
  try {
    await api("/api/games/" + encodeURIComponent(gameKey) + "/settings", {
      method: "PUT", headers: { "Content-Type": "application/json" }, body: JSON.stringify(readSettingsForm($("settings-form"))),
    });
    status.textContent = "Saved " + new Date().toLocaleTimeString();
    status.className = "status";
  } catch (e) {
    status.textContent = "Not saved: " + e.message;
    status.className = "status error";
  }
}

// ---- page -----------------------------------------------------------------------------------------------
function showLogin(message) {
  $("board").hidden = true;
  $("controls").hidden = true;
  $("login").hidden = false;
  $("login-error").textContent = message || "";
}

async function loadGames() {
  const answer = await api("/api/games");
  const select = $("game");
  const previous = select.value || new URLSearchParams(location.search).get("game");
  select.replaceChildren();
  for (const g of answer.games) {
    const option = el("option", { value: g.game_key }, g.name ? `${g.name} (${g.game_key})` : g.game_key);
    select.append(option);
  }
  if (previous && answer.games.some((g) => g.game_key === previous)) select.value = previous;
  return answer;
}

async function refresh() {
  const gameKey = $("game").value;
  if (!gameKey) {
    $("status").textContent = "No game is registered yet: add one below.";
    return;
  }
  const days = $("days").value;
  $("status").textContent = "Loading…";
  const q = "game_key=" + encodeURIComponent(gameKey);
  const [stats, sessions] = await Promise.all([
    api("/api/stats?" + q + "&days=" + days),
    api("/api/sessions?" + q + "&limit=15"),
  ]);
  renderStats(stats);
  renderSessions(sessions);
  await loadSettings(gameKey);
  $("status").textContent = `${gameKey} · last ${$("days").selectedOptions[0].textContent} · ${stats.backend} store · updated ${new Date().toISOString().slice(11, 19)} UTC`;
  document.body.dataset.loaded = "true";
}

async function start() {
  try {
    const games = await loadGames();
    $("login").hidden = true;
    $("controls").hidden = false;
    $("board").hidden = false;
    if (!games.games.length) $("status").textContent = "No game is registered yet: add one below.";
    await refresh();
  } catch (e) {
    if (e instanceof AuthError) {
      sessionStorage.removeItem(TOKEN_KEY);
      showLogin(token() ? e.message : "");
    } else {
      $("status").textContent = "Could not load: " + e.message;
    }
  }
}

document.addEventListener("DOMContentLoaded", () => {
  takeTokenFromAddress();
  $("login-form").addEventListener("submit", (ev) => {
    ev.preventDefault();
    sessionStorage.setItem(TOKEN_KEY, $("token").value);
    $("token").value = "";
    start();
  });
  $("logout").addEventListener("click", () => { sessionStorage.removeItem(TOKEN_KEY); showLogin(); });
  $("refresh").addEventListener("click", () => refresh().catch((e) => ($("status").textContent = e.message)));
  $("game").addEventListener("change", () => refresh().catch((e) => ($("status").textContent = e.message)));
  $("days").addEventListener("change", () => refresh().catch((e) => ($("status").textContent = e.message)));
  $("settings-save").addEventListener("click", saveSettings);
  $("add-game-form").addEventListener("submit", async (ev) => {
    ev.preventDefault();
    const key = $("add-game-key").value.trim();
    try {
      await api("/api/games", { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ game_key: key }) });
      $("add-game-status").textContent = "Added " + key;
      $("add-game-key").value = "";
      await loadGames();
      $("game").value = key;
      await refresh();
    } catch (e) {
      $("add-game-status").textContent = "Not added: " + e.message;
    }
  });
  if (token()) start(); else showLogin();
});
