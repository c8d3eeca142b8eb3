// The gallery page: lists every pattern of data/catalogue.js, filters the
// list by pack, family, dimensions, period and a search over names and
// descriptions (the filter state lives in the URL's fragment, so a view can
// be linked), and previews one pattern live from its exported samples.
//
// Works from file:// and from any static server: data files are scripts
// that hand their content to this page, so no fetch is needed.
(function () {
  "use strict";

  var PIPS_PER_BEAT = 64;
  var catalogue = window.VELMORA_CATALOGUE;
  var rows = catalogue.rows.map(function (r) {
    return {name: r[0], description: r[1], period: r[2], dims: r[3], pack: r[4], family: r[5]};
  });
  var byName = {};
  rows.forEach(function (r) { byName[r.name] = r; });

  var $ = function (id) { return document.getElementById(id); };
  var controls = {q: $("q"), pack: $("pack"), family: $("family"), dims: $("dims"), period: $("period")};
  var bpmInput = $("bpm");

  function option(select, value, label) {
    var o = document.createElement("option");
    o.value = value;
    o.textContent = label;
    select.appendChild(o);
  }

  catalogue.packs.forEach(function (p) { option(controls.pack, p, p); });
  var periods = Array.from(new Set(rows.map(function (r) { return r.period; }))).sort(function (a, b) { return a - b; });
  periods.forEach(function (p) { option(controls.period, String(p), (p / PIPS_PER_BEAT) + " beats (" + p + " pips)"); });

  function fillFamilies(pack) {
    var keep = controls.family.value;
    while (controls.family.options.length > 1) controls.family.remove(1);
    var seen = {};
    rows.forEach(function (r) {
      if (r.family && (!pack || r.pack === pack) && !seen[r.family]) {
        seen[r.family] = true;
        option(controls.family, r.family, r.family);
      }
    });
    controls.family.value = seen[keep] ? keep : "";
  }

  // ---- the list: one card per pattern, built once, shown or hidden
  var list = $("list");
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
    var beats = r.period / PIPS_PER_BEAT;
    m.textContent = r.pack + (r.family ? " / " + r.family : "") + " \u00b7 " + beats + " beat" +
      (beats === 1 ? "" : "s") + " (" + r.period + " pips) \u00b7 dimensions " + r.dims;
    var img = document.createElement("img");
    img.loading = "lazy";
    img.width = 900;
    img.height = 360;
    img.alt = r.name;
    img.src = "img/" + r.name + ".png";
    var play = document.createElement("button");
    play.type = "button";
    play.className = "play";
    play.textContent = "\u25b6 Live preview";
    play.addEventListener("click", function () { startPreview(r.name); writeState(); });
    card.append(h, d, m, img, play);
    list.appendChild(card);
    return card;
  });

  function matches(r, s) {
    if (s.pack && r.pack !== s.pack) return false;
    if (s.family && r.family !== s.family) return false;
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
    return {q: controls.q.value.trim(), pack: controls.pack.value, family: controls.family.value,
            dims: controls.dims.value, period: controls.period.value};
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
    list.dataset.shown = String(shown);
  }

  // ---- state in the URL fragment: #q=..&pack=..&family=..&dims=..&period=..&bpm=..&preview=..
  function writeState() {
    var s = currentFilters();
    var params = new URLSearchParams();
    Object.keys(s).forEach(function (k) { if (s[k]) params.set(k, s[k]); });
    if (bpmInput.value && Number(bpmInput.value) !== 120) params.set("bpm", bpmInput.value);
    if (preview.name) params.set("preview", preview.name);
    var hash = params.toString();
    history.replaceState(null, "", hash ? "#" + hash : location.pathname + location.search);
  }

  function readState() {
    var params = new URLSearchParams(location.hash.slice(1));
    controls.q.value = params.get("q") || "";
    controls.pack.value = params.get("pack") || "";
    fillFamilies(controls.pack.value);
    controls.family.value = params.get("family") || "";
    controls.dims.value = params.get("dims") || "";
    controls.period.value = params.get("period") || "";
    if (params.get("bpm")) bpmInput.value = params.get("bpm");
    apply();
    var name = params.get("preview");
    if (name && byName[name]) startPreview(name); else if (!name) stopPreview();
  }

  Object.keys(controls).forEach(function (k) {
    var el = controls[k];
    el.addEventListener(el.tagName === "INPUT" ? "input" : "change", function () {
      if (k === "pack") fillFamilies(controls.pack.value);
      apply();
      writeState();
    });
  });
  $("reset").addEventListener("click", function () {
    controls.q.value = "";
    controls.pack.value = controls.family.value = controls.dims.value = controls.period.value = "";
    fillFamilies("");
    apply();
    writeState();
  });
  window.addEventListener("hashchange", readState);

  // ---- samples: data/samples_<pack>.js calls velmoraSamples(pack, content)
  var packs = {};      // pack -> {names, periods, data: Int16Array, offsets}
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
  var preview = {name: null, row: null, values: null, offset: 0, path: null, beatBase: 0, since: 0, bpm: 120};

  function tempo() {
    var b = Number(bpmInput.value);
    return b >= 20 && b <= 300 ? b : 120;
  }

  // Beats since the preview started. A tempo change banks the beats played
  // so far, so the point never jumps: the beat keeps counting and the pip
  // follows it.
  function beatNow(now) { return preview.beatBase + (now - preview.since) / 1000 * preview.bpm / 60; }
  bpmInput.addEventListener("input", function () {
    var now = performance.now();
    preview.beatBase = beatNow(now);
    preview.since = now;
    preview.bpm = tempo();
    writeState();
  });

  var R = 180, C = 210;
  function toCanvas(x, y) { return [C + x * R, C - y * R]; }

  function startPreview(name) {
    var row = byName[name];
    preview.name = name;
    preview.row = row;
    $("preview").hidden = false;
    $("preview-name").textContent = name;
    $("preview-description").textContent = row.description;
    $("preview-position").textContent = "loading samples\u2026";
    withSamples(row.pack, function () {
      if (preview.name !== name) return;
      var pack = packs[row.pack];
      preview.values = pack.values;
      preview.offset = pack.offsets[name];
      var path = new Path2D();
      for (var p = 0; p <= row.period; p++) {
        var k = preview.offset + 3 * (p % row.period);
        var xy = toCanvas(pack.values[k], pack.values[k + 1]);
        if (p === 0) path.moveTo(xy[0], xy[1]); else path.lineTo(xy[0], xy[1]);
      }
      preview.path = path;
      preview.beatBase = 0;
      preview.since = performance.now();
      preview.bpm = tempo();
    });
  }

  function stopPreview() {
    preview.name = null;
    preview.values = null;
    $("preview").hidden = true;
  }
  $("close").addEventListener("click", function () { stopPreview(); writeState(); });

  function zColour(z) {
    var t = (z + 1) / 2;  // 0 far (blue) .. 1 near (red)
    return "rgb(" + Math.round(40 + 200 * t) + ",60," + Math.round(230 - 190 * t) + ")";
  }

  function frame(now) {
    if (preview.values) {
      var row = preview.row;
      var beat = beatNow(now);
      var pip = Math.floor(beat * PIPS_PER_BEAT);
      var i = ((pip % row.period) + row.period) % row.period;
      var k = preview.offset + 3 * i;
      var x = preview.values[k], y = preview.values[k + 1], z = preview.values[k + 2];
      ctx.clearRect(0, 0, stage.width, stage.height);
      ctx.strokeStyle = "#e4e4e4";
      ctx.lineWidth = 1;
      ctx.strokeRect(C - R, C - R, 2 * R, 2 * R);
      ctx.beginPath();
      ctx.moveTo(C - R, C); ctx.lineTo(C + R, C); ctx.moveTo(C, C - R); ctx.lineTo(C, C + R);
      ctx.stroke();
      ctx.strokeStyle = "#9a9a9a";
      ctx.lineWidth = 1.2;
      ctx.stroke(preview.path);
      var xy = toCanvas(x, y);
      var inBeat = beat - Math.floor(beat);
      if (inBeat < 0.12) {  // a ring flashes on each beat
        ctx.strokeStyle = "rgba(214,39,40," + (1 - inBeat / 0.12) + ")";
        ctx.lineWidth = 3;
        ctx.beginPath();
        ctx.arc(xy[0], xy[1], 22, 0, 2 * Math.PI);
        ctx.stroke();
      }
      ctx.fillStyle = row.dims === 3 ? zColour(z) : "#d62728";
      ctx.beginPath();
      ctx.arc(xy[0], xy[1], row.dims === 3 ? 7 + 5 * z : 8, 0, 2 * Math.PI);
      ctx.fill();
      var beatInBar = Math.floor(beat) % 4;
      lamps.forEach(function (l, n) { l.classList.toggle("on", n === beatInBar); });
      stage.dataset.point = xy[0].toFixed(2) + "," + xy[1].toFixed(2);
      stage.dataset.pip = String(i);
      $("preview-position").textContent = "beat " + Math.floor(beat) + "  pip " + i + " of " + row.period +
        "   x " + x.toFixed(3) + "  y " + y.toFixed(3) + "  z " + z.toFixed(3);
    }
    requestAnimationFrame(frame);
  }

  readState();
  requestAnimationFrame(frame);
})();
