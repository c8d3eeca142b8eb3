// The gallery page: lists every pattern of data/catalogue.js, filters the
// list by pack, family, motion, dimensions, period and a search over names
// and descriptions, and previews one pattern live from its exported samples,
// seen from the front, the top, the side or turning in 3-D, as one point or
// as several points a phase spread apart. The state lives in the URL's
// fragment, so a view can be linked; values read from it are checked, and
// what had to be corrected or ignored is reported on the page.
//
// Works from file:// and from any static server: data files are scripts
// that hand their content to this page, so no fetch is needed.
(function () {
  "use strict";

  var PIPS_PER_BEAT = 64;
  var BEATS_PER_BAR = 4;
  var catalogue = window.VELMORA_CATALOGUE;
  var rows = catalogue.rows.map(function (r) {
    return {name: r[0], description: r[1], period: r[2], dims: r[3], pack: r[4], family: r[5],
            motion: r[6] || ""};
  });
  var byName = {};
  rows.forEach(function (r) { byName[r.name] = r; });

  var $ = function (id) { return document.getElementById(id); };
  var controls = {q: $("q"), pack: $("pack"), family: $("family"), motion: $("motion"),
                  dims: $("dims"), period: $("period")};
  var bpmInput = $("bpm"), viewInput = $("view"), turnInput = $("turn");
  var pointsInput = $("points"), spreadInput = $("spread");

  // Ranges of the number boxes; a value from the URL is clamped to them.
  var TEMPO = {lo: 20, hi: 300, fallback: 120};
  var POINTS = {lo: 1, hi: 32, fallback: 1};
  var SPREAD = {lo: -1024, hi: 1024, fallback: 16};
  var VIEWS = ["xy", "xz", "zy", "3d"];

  function option(select, value, label) {
    var o = document.createElement("option");
    o.value = value;
    o.textContent = label;
    select.appendChild(o);
  }

  function beatsText(pips) {
    var beats = pips / PIPS_PER_BEAT;
    return beats + (beats === 1 ? " beat" : " beats") + " (" + pips + " pips)";
  }

  catalogue.packs.forEach(function (p) { option(controls.pack, p, p); });
  var periods = Array.from(new Set(rows.map(function (r) { return r.period; }))).sort(function (a, b) { return a - b; });
  periods.forEach(function (p) { option(controls.period, String(p), beatsText(p)); });

  // The family and motion lists offer what the chosen pack holds.
  function fillChoices(select, key, pack) {
    var keep = select.value;
    while (select.options.length > 1) select.remove(1);
    var seen = {};
    rows.forEach(function (r) {
      var v = r[key];
      if (v && (!pack || r.pack === pack) && !seen[v]) {
        seen[v] = true;
        option(select, v, v);
      }
    });
    select.value = seen[keep] ? keep : "";
    select.disabled = select.options.length === 1;
  }
  function fillPackChoices(pack) {
    fillChoices(controls.family, "family", pack);
    fillChoices(controls.motion, "motion", pack);
  }

  // ---- the list: one card per pattern, built once, shown or hidden
  var list = $("list");

  function copyText(text, button) {
    function done(ok) {
      button.textContent = ok ? "Copied" : "Select and copy";
      setTimeout(function () { button.textContent = "Copy"; }, 1500);
    }
    function fallback() {
      // Without the clipboard API (older browsers, some file:// pages):
      // select the line so that the copy command or the user can take it.
      var code = button.previousSibling;
      var range = document.createRange();
      range.selectNodeContents(code);
      var sel = window.getSelection();
      sel.removeAllRanges();
      sel.addRange(range);
      var ok = false;
      try { ok = document.execCommand("copy"); } catch (e) { ok = false; }
      done(ok);
    }
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).then(function () { done(true); }, fallback);
    } else {
      fallback();
    }
  }

  var cards = rows.map(function (r) {
    var card = document.createElement("article");
    card.className = "card";
    card.id = "p-" + r.name;
    card.dataset.name = r.name;
    var h = document.createElement("h3");
    h.textContent = r.name;
    var d = document.createElement("p");
    d.textContent = r.description;
    var m = document.createElement("p");
    m.className = "meta";
    m.textContent = r.pack + (r.family ? " / " + r.family : "") + (r.motion ? " / " + r.motion : "") +
      " \u00b7 " + beatsText(r.period) + " \u00b7 dimensions " + r.dims;
    var img = document.createElement("img");
    img.loading = "lazy";
    img.width = 900;
    img.height = 360;
    img.alt = r.name;
    img.src = "img/" + r.name + ".png";
    var call = document.createElement("p");
    call.className = "call";
    var code = document.createElement("code");
    // A pattern name is plain ASCII, so JSON's quoting is Python's too.
    code.textContent = "velmora.sample(" + JSON.stringify(r.name) + ", pip)";
    var copy = document.createElement("button");
    copy.type = "button";
    copy.className = "copy";
    copy.textContent = "Copy";
    copy.addEventListener("click", function () { copyText(code.textContent, copy); });
    call.append(code, copy);
    var play = document.createElement("button");
    play.type = "button";
    play.className = "play";
    play.textContent = "\u25b6 Live preview";
    play.addEventListener("click", function () { startPreview(r.name); writeState(); });
    card.append(h, d, m, img, call, play);
    list.appendChild(card);
    return card;
  });

  function matches(r, s) {
    if (s.pack && r.pack !== s.pack) return false;
    if (s.family && r.family !== s.family) return false;
    if (s.motion && r.motion !== s.motion) return false;
    if (s.dims && String(r.dims) !== s.dims) return false;
    if (s.period && String(r.period) !== s.period) return false;
    if (s.q) {
      var text = (r.name + " " + r.description).toLowerCase();
      var words = s.q.toLowerCase().split(/\s+/).filter(Boolean);
      for (var i = 0; i < words.length; i++) if (text.indexOf(words[i]) < 0) return false;
    }
    return true;
  }

  function currentFilters() {
    var s = {q: controls.q.value.trim()};
    ["pack", "family", "motion", "dims", "period"].forEach(function (k) { s[k] = controls[k].value; });
    return s;
  }

  function apply() {
    var s = currentFilters();
    var shown = 0;
    rows.forEach(function (r, i) {
      var ok = matches(r, s);
      cards[i].hidden = !ok;
      if (ok) shown++;
    });
    $("count").textContent = shown + " of " + rows.length + " patterns";
    $("empty").hidden = shown > 0;
    list.dataset.shown = String(shown);
  }

  function clearFilters() {
    controls.q.value = "";
    ["pack", "family", "motion", "dims", "period"].forEach(function (k) { controls[k].value = ""; });
    fillPackChoices("");
    apply();
    writeState();
  }

  // ---- number boxes: a value is taken while typing once it is in range,
  // and put into range when the box is left, so that what plays is what
  // the box shows.
  function clampInt(text, range) {
    var v = Number(text);
    if (text === null || String(text).trim() === "" || !isFinite(v)) return null;
    return Math.min(range.hi, Math.max(range.lo, Math.round(v)));
  }

  function numberBox(input, range, current, set) {
    input.addEventListener("input", function () {
      var v = Number(input.value);
      if (input.value !== "" && isFinite(v) && v === Math.round(v) && v >= range.lo && v <= range.hi) {
        set(v);
        writeState();
      }
    });
    input.addEventListener("change", function () {
      var v = clampInt(input.value, range);
      if (v === null) v = current();
      input.value = String(v);
      set(v);
      writeState();
    });
  }

  // ---- state in the URL fragment:
  // #q=..&pack=..&family=..&motion=..&dims=..&period=..&bpm=..&preview=..&view=..&n=..&spread=..
  function writeState() {
    var s = currentFilters();
    var params = new URLSearchParams();
    Object.keys(s).forEach(function (k) { if (s[k]) params.set(k, s[k]); });
    if (preview.bpm !== TEMPO.fallback) params.set("bpm", String(preview.bpm));
    if (preview.name) params.set("preview", preview.name);
    if (preview.view !== "xy") params.set("view", preview.view);
    if (preview.n !== POINTS.fallback) params.set("n", String(preview.n));
    if (preview.spread !== SPREAD.fallback) params.set("spread", String(preview.spread));
    var hash = params.toString();
    history.replaceState(null, "", hash ? "#" + hash : location.pathname + location.search);
  }

  function readState() {
    var params = new URLSearchParams(location.hash.slice(1));
    var problems = [];
    var words = {pack: "pack", family: "family", motion: "motion", dims: "dimensions", period: "period"};
    function choose(key) {
      var want = params.get(key) || "";
      controls[key].value = want;
      if (controls[key].value !== want) {
        controls[key].value = "";
        problems.push("no " + words[key] + " " + JSON.stringify(want) +
                      (controls.pack.value && key !== "pack" ? " in pack " + controls.pack.value : ""));
      }
    }
    function number(key, range, label) {
      var raw = params.get(key);
      if (raw === null) return range.fallback;
      var v = clampInt(raw, range);
      if (v === null) {
        problems.push(label + " " + JSON.stringify(raw) + " is not a number; using " + range.fallback);
        return range.fallback;
      }
      var asked = Number(raw);
      if (asked < range.lo || asked > range.hi) {
        problems.push(label + " " + raw + " is outside " + range.lo + " to " + range.hi + "; using " + v);
      } else if (asked !== v) {
        problems.push(label + " " + raw + " is not a whole number; using " + v);
      }
      return v;
    }

    controls.q.value = params.get("q") || "";
    choose("pack");
    fillPackChoices(controls.pack.value);
    ["family", "motion", "dims", "period"].forEach(choose);
    apply();

    setTempo(number("bpm", TEMPO, "tempo"));
    bpmInput.value = String(preview.bpm);
    preview.n = number("n", POINTS, "points");
    pointsInput.value = String(preview.n);
    preview.spread = number("spread", SPREAD, "spread");
    spreadInput.value = String(preview.spread);
    var view = params.get("view") || "xy";
    if (VIEWS.indexOf(view) < 0) {
      problems.push("no view " + JSON.stringify(view) + "; showing x\u2013y");
      view = "xy";
    }
    setView(view);

    var name = params.get("preview");
    if (name && byName[name]) {
      if (name !== preview.name) startPreview(name);
    } else {
      if (name) problems.push("no pattern named " + JSON.stringify(name) + " to preview");
      stopPreview();
    }

    var notice = $("notice");
    notice.textContent = problems.length ? "From the link: " + problems.join("; ") + "." : "";
    notice.hidden = !problems.length;
    // The URL now says what the page shows.
    if (problems.length) writeState();
  }

  Object.keys(controls).forEach(function (k) {
    var el = controls[k];
    el.addEventListener(el.tagName === "INPUT" ? "input" : "change", function () {
      if (k === "pack") fillPackChoices(controls.pack.value);
      apply();
      writeState();
    });
  });
  $("reset").addEventListener("click", clearFilters);
  $("empty-clear").addEventListener("click", function (e) { e.preventDefault(); clearFilters(); });
  window.addEventListener("hashchange", readState);

  // ---- samples: data/samples_<pack>.js calls velmoraSamples(pack, content)
  var packs = {};      // pack -> {values: Float64Array, offsets}
  var waiting = {};    // pack -> [callbacks]

  window.velmoraSamples = function (pack, content) {
    var bytes = atob(content.data);
    var view = new DataView(new ArrayBuffer(bytes.length));
    for (var i = 0; i < bytes.length; i++) view.setUint8(i, bytes.charCodeAt(i));
    var values = new Float64Array(bytes.length / 2);
    for (var j = 0; j < values.length; j++) values[j] = view.getInt16(2 * j, true) / content.scale;
    var offsets = {}, at = 0;
    content.names.forEach(function (n, k) { offsets[n] = at; at += 3 * content.periods[k]; });
    packs[pack] = {values: values, offsets: offsets};
    (waiting[pack] || []).forEach(function (cb) { cb(); });
    delete waiting[pack];
  };

  function withSamples(pack, cb) {
    if (packs[pack]) return cb();
    if (waiting[pack]) return waiting[pack].push(cb);
    waiting[pack] = [cb];
    var s = document.createElement("script");
    s.src = "data/samples_" + pack + ".js";
    document.body.appendChild(s);
  }

  // ---- live preview
  var stage = $("stage");
  var ctx = stage.getContext("2d");
  var lamps = Array.from(document.querySelectorAll("#beats span"));
  var preview = {name: null, row: null, values: null, offset: 0, paths: {}, beatBase: 0, since: 0,
                 bpm: TEMPO.fallback, view: "xy", n: POINTS.fallback, spread: SPREAD.fallback,
                 yaw: -0.6, pitch: 0.45, turnedAt: 0};

  // Beats since the preview started. A tempo change banks the beats played
  // so far, so the point never jumps: the beat keeps counting and the pip
  // follows it.
  function beatNow(now) { return preview.beatBase + (now - preview.since) / 1000 * preview.bpm / 60; }
  function setTempo(bpm) {
    var now = performance.now();
    preview.beatBase = beatNow(now);
    preview.since = now;
    preview.bpm = bpm;
  }
  numberBox(bpmInput, TEMPO, function () { return preview.bpm; }, setTempo);
  numberBox(pointsInput, POINTS, function () { return preview.n; }, function (v) { preview.n = v; });
  numberBox(spreadInput, SPREAD, function () { return preview.spread; }, function (v) { preview.spread = v; });

  // ---- views: each maps a sample to canvas coordinates and a depth
  // (toward the viewer is positive) for the point's size.
  var C = 210, R = 180, R3 = 112;
  // The 3-D view turns by this many radians a second while "turn" is on.
  var TURN_RATE = 0.3;
  function project(x, y, z) {
    switch (preview.view) {
      case "xz": return [C + x * R, C - z * R, 0];
      case "zy": return [C + z * R, C - y * R, 0];
      case "3d": {
        var cy = Math.cos(preview.yaw), sy = Math.sin(preview.yaw);
        var cp = Math.cos(preview.pitch), sp = Math.sin(preview.pitch);
        var x1 = x * cy + z * sy, z1 = z * cy - x * sy;
        // pitch > 0 looks from above: the near side sinks, the top comes forward
        var y2 = y * cp - z1 * sp, z2 = y * sp + z1 * cp;
        return [C + x1 * R3, C - y2 * R3, z2];
      }
      default: return [C + x * R, C - y * R, z];
    }
  }
  var AXES = {xy: ["x", "y"], xz: ["x", "z"], zy: ["z", "y"]};

  function setView(view) {
    preview.view = view;
    viewInput.value = view;
    $("turn-label").hidden = view !== "3d";
    stage.dataset.view = view;
  }
  viewInput.addEventListener("change", function () { setView(viewInput.value); writeState(); });

  // Dragging turns the 3-D view and stops its own turning.
  var drag = null;
  stage.addEventListener("pointerdown", function (e) {
    if (preview.view !== "3d") return;
    drag = {x: e.clientX, y: e.clientY, yaw: preview.yaw, pitch: preview.pitch};
    turnInput.checked = false;
    stage.setPointerCapture(e.pointerId);
  });
  stage.addEventListener("pointermove", function (e) {
    if (!drag) return;
    preview.yaw = drag.yaw + (e.clientX - drag.x) * 0.01;
    preview.pitch = Math.max(-1.5, Math.min(1.5, drag.pitch + (e.clientY - drag.y) * 0.01));
  });
  function endDrag() { drag = null; }
  stage.addEventListener("pointerup", endDrag);
  stage.addEventListener("pointercancel", endDrag);

  function startPreview(name) {
    var row = byName[name];
    preview.name = name;
    preview.row = row;
    preview.values = null;
    preview.paths = {};
    $("preview").hidden = false;
    $("preview-name").textContent = name;
    $("preview-description").textContent = row.description;
    $("preview-position").textContent = "loading samples\u2026";
    delete stage.dataset.point;
    withSamples(row.pack, function () {
      if (preview.name !== name) return;
      var pack = packs[row.pack];
      preview.values = pack.values;
      preview.offset = pack.offsets[name];
      preview.beatBase = 0;
      preview.since = performance.now();
    });
  }

  function stopPreview() {
    preview.name = null;
    preview.values = null;
    $("preview").hidden = true;
  }
  $("close").addEventListener("click", function () { stopPreview(); writeState(); });
  document.addEventListener("keydown", function (e) {
    if (e.key === "Escape" && preview.name && !e.isComposing) {
      stopPreview();
      writeState();
    }
  });

  function sampleAt(i) {
    var k = preview.offset + 3 * i;
    return [preview.values[k], preview.values[k + 1], preview.values[k + 2]];
  }

  // The loop through every pip, in the current view. The 2-D views keep
  // theirs; the 3-D view draws it anew as it turns.
  function pathOf() {
    var cached = preview.paths[preview.view];
    if (cached) return cached;
    var period = preview.row.period;
    var path = new Path2D();
    for (var p = 0; p <= period; p++) {
      var s = sampleAt(p % period);
      var c = project(s[0], s[1], s[2]);
      if (p === 0) path.moveTo(c[0], c[1]); else path.lineTo(c[0], c[1]);
    }
    if (preview.view !== "3d") preview.paths[preview.view] = path;
    return path;
  }

  function line(a, b) {
    var p = project(a[0], a[1], a[2]), q = project(b[0], b[1], b[2]);
    ctx.moveTo(p[0], p[1]);
    ctx.lineTo(q[0], q[1]);
  }

  function label(text, at) {
    var p = project(at[0], at[1], at[2]);
    ctx.fillText(text, p[0], p[1]);
  }

  function drawFrame() {
    ctx.lineWidth = 1;
    ctx.fillStyle = "#777";
    ctx.font = "13px ui-monospace, monospace";
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    if (preview.view === "3d") {
      // the cube the pattern lives in, its three axes, and the floor
      ctx.strokeStyle = "#e4e4e4";
      ctx.beginPath();
      [-1, 1].forEach(function (a) {
        [-1, 1].forEach(function (b) {
          line([-1, a, b], [1, a, b]);
          line([a, -1, b], [a, 1, b]);
          line([a, b, -1], [a, b, 1]);
        });
      });
      ctx.stroke();
      ctx.strokeStyle = "#b8b8b8";
      ctx.beginPath();
      line([-1, 0, 0], [1, 0, 0]);
      line([0, -1, 0], [0, 1, 0]);
      line([0, 0, -1], [0, 0, 1]);
      ctx.stroke();
      label("x", [1.15, 0, 0]);
      label("y", [0, 1.15, 0]);
      label("z", [0, 0, 1.15]);
    } else {
      ctx.strokeStyle = "#e4e4e4";
      ctx.strokeRect(C - R, C - R, 2 * R, 2 * R);
      ctx.beginPath();
      ctx.moveTo(C - R, C); ctx.lineTo(C + R, C); ctx.moveTo(C, C - R); ctx.lineTo(C, C + R);
      ctx.stroke();
      var names = AXES[preview.view];
      ctx.fillText(names[0], C + R + 14, C);
      ctx.fillText(names[1], C, C - R - 12);
    }
  }

  function zColour(z) {
    var t = (z + 1) / 2;  // 0 far (blue) .. 1 near (red)
    return "rgb(" + Math.round(40 + 200 * t) + ",60," + Math.round(230 - 190 * t) + ")";
  }

  function frame(now) {
    if (preview.values) {
      var row = preview.row;
      if (preview.view === "3d" && turnInput.checked && !drag) {
        preview.yaw += TURN_RATE * Math.min(0.1, (now - (preview.turnedAt || now)) / 1000);
      }
      preview.turnedAt = now;
      var beat = beatNow(now);
      var pip = Math.floor(beat * PIPS_PER_BEAT);
      ctx.clearRect(0, 0, stage.width, stage.height);
      drawFrame();
      ctx.strokeStyle = "#9a9a9a";
      ctx.lineWidth = 1.2;
      ctx.stroke(pathOf());

      // Point k plays k * spread pips ahead of point 0; point 0 is drawn last,
      // on top, and carries the beat flash.
      var points = [], pips = [], first = null;
      for (var k = preview.n - 1; k >= 0; k--) {
        var i = (((pip + k * preview.spread) % row.period) + row.period) % row.period;
        var s = sampleAt(i);
        var c = project(s[0], s[1], s[2]);
        var deep = row.dims === 3 && (preview.view === "xy" || preview.view === "3d");
        var size = deep ? 7 + 5 * c[2] : 8;
        if (preview.n > 1) size *= 0.8;
        ctx.fillStyle = row.dims === 3 ? zColour(s[2]) : "#d62728";
        ctx.beginPath();
        ctx.arc(c[0], c[1], Math.max(2, size), 0, 2 * Math.PI);
        ctx.fill();
        if (preview.n > 1) {
          ctx.fillStyle = "#222";
          ctx.font = "11px ui-monospace, monospace";
          ctx.fillText(String(k), c[0] + size + 7, c[1] - size - 2);
        }
        points[k] = c[0].toFixed(2) + "," + c[1].toFixed(2);
        pips[k] = i;
        if (k === 0) first = {c: c, s: s, i: i};
      }
      var inBeat = beat - Math.floor(beat);
      if (inBeat < 0.12) {  // a ring flashes on each beat
        ctx.strokeStyle = "rgba(214,39,40," + (1 - inBeat / 0.12) + ")";
        ctx.lineWidth = 3;
        ctx.beginPath();
        ctx.arc(first.c[0], first.c[1], 22, 0, 2 * Math.PI);
        ctx.stroke();
      }
      var whole = Math.floor(beat);
      var beatInBar = whole % BEATS_PER_BAR;
      lamps.forEach(function (l, n) { l.classList.toggle("on", n === beatInBar); });
      stage.dataset.point = points[0];
      stage.dataset.points = points.join(";");
      stage.dataset.pip = String(first.i);
      stage.dataset.pips = pips.join(",");
      stage.dataset.sample = first.s.map(function (v) { return v.toFixed(4); }).join(",");
      stage.dataset.beat = beat.toFixed(4);
      stage.dataset.time = now.toFixed(3);
      stage.dataset.yaw = preview.yaw.toFixed(4);
      $("preview-position").textContent = "bar " + (Math.floor(whole / BEATS_PER_BAR) + 1) + "." +
        (beatInBar + 1) + "  pip " + first.i + " of " + row.period +
        "   x " + first.s[0].toFixed(3) + "  y " + first.s[1].toFixed(3) + "  z " + first.s[2].toFixed(3);
      $("preview-spread").textContent = preview.n > 1
        ? preview.n + " points, " + preview.spread + " pips apart: point k at pip + k \u00d7 " + preview.spread
        : "";
    }
    requestAnimationFrame(frame);
  }

  readState();
  requestAnimationFrame(frame);
})();
