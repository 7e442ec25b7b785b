// The page around the game, run before it starts: the saved game lives in the browser's IndexedDB, a QA script
// named in the address (sluice.html?script=PATH) is fetched and played, the browser's back gesture is the
// game's back key, the game's files are kept for playing offline, the screen's covered edges go to the game,
// and leaving the page ends the run in order. Console lines for tools:
//   sluice-first-frame MS     the first frame is on screen, MS milliseconds after navigation started
//   sluice-dump NAME JSON     a QA `dump` (written by the game)
//   sluice-exit CODE          the run ended (a script's end), with the desktop program's exit code
(function () {
  'use strict';
  var dataDir = '/data';
  var scriptFile = '/qa/script.qa';
  var query = new URLSearchParams(location.search);

  Module.arguments = ['--content-dir', '/content', '--data-dir', dataDir];
  Module.preRun = Module.preRun || [];

  // The data folder is in memory while the game runs, read from IndexedDB before it starts and copied back
  // after each store flush.
  Module.preRun.push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('sluice-data');
    onlyPage(function () {
      FS.syncfs(true, function (error) {
        if (error) console.error('sluice: the saved game cannot be read from the browser storage (' + error + '); this session keeps nothing');
        restoreKeptAtExit(function () {
          removeRunDependency('sluice-data');
        });
      });
    });
    // Asks the browser not to evict the saved game when space runs short; it may say no.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  });

  // Calls `start` once no other page of the game plays: two would each copy their own data folder over the
  // other's. A page waits for the one before it to close.
  function onlyPage(start) {
    if (!navigator.locks) {  // an old browser, or a page not served securely: no guard
      start();
      return;
    }
    function hold() {
      start();
      return new Promise(function () {});  // the lock is held while the page lives
    }
    navigator.locks.request('sluice-game', {ifAvailable: true}, function (lock) {
      if (lock) return hold();
      notice('Sluice is already open in another tab or window.\nIt starts here once that one is closed.');
      navigator.locks.request('sluice-game', function () {
        notice('');
        return hold();
      });
      return null;
    });
  }

  // True while a copy to IndexedDB is under way or queued.
  Module.savingData = false;
  var persistAgain = false;
  Module.sluicePersistData = function () {
    // One copy at a time; changes made meanwhile go out in one more.
    if (Module.savingData) {
      persistAgain = true;
      return;
    }
    Module.savingData = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('sluice: the saved game cannot be written to the browser storage (' + error + ')');
      Module.savingData = false;
      if (persistAgain) {
        persistAgain = false;
        Module.sluicePersistData();
      }
    });
  };

  // The page is being hidden or left, and may get no more time: no reading first what IndexedDB holds, as a
  // copy does; every file of the folder goes out in one transaction asked for at once. This page is the only
  // one writing there, so nothing is lost by not comparing.
  function persistNow() {
    var db = IDBFS.dbs[dataDir];
    if (!db) return;
    IDBFS.getLocalSet(FS.lookupPath(dataDir).node.mount, function (error, local) {
      if (error) return;
      IDBFS.reconcile(local, {type: 'remote', db: db, entries: {}}, function (error) {
        if (error) console.error('sluice: the saved game cannot be written to the browser storage (' + error + ')');
      });
    });
  }

  // When a page closes, the browser drops the IndexedDB writes it asks for, but localStorage takes a write at
  // once: the store's files go there as the page ends, and the next page puts them back before it starts.
  var keptAtExit = 'sluice-store-at-exit';
  var storeFile = /^prefs\.sqlite3/;

  function keepAtExit() {
    try {
      var files = {};
      FS.readdir(dataDir).filter(function (name) { return storeFile.test(name); }).forEach(function (name) {
        var bytes = FS.readFile(dataDir + '/' + name), text = '';
        for (var at = 0; at < bytes.length; at += 32768) text += String.fromCharCode.apply(null, bytes.subarray(at, at + 32768));
        files[name] = btoa(text);
      });
      localStorage.setItem(keptAtExit, JSON.stringify(files));
    } catch (error) {
      console.error('sluice: the last changes cannot be kept as the page closes (' + error + ')');
    }
  }

  // Puts back what the last page kept as it closed (newer than IndexedDB's copy), and forgets it only once
  // IndexedDB holds it too.
  function restoreKeptAtExit(done) {
    var kept = null;
    try {
      kept = JSON.parse(localStorage.getItem(keptAtExit));
    } catch (error) {
      console.error('sluice: what the last page kept as it closed cannot be read (' + error + '); it is left out');
    }
    if (!kept || typeof kept !== 'object') return done();
    Object.keys(kept).forEach(function (name) {
      if (!storeFile.test(name) || typeof kept[name] !== 'string') return;
      try {
        var text = atob(kept[name]), bytes = new Uint8Array(text.length);
        for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
        FS.writeFile(dataDir + '/' + name, bytes);
      } catch (error) {
        console.error('sluice: ' + name + ' as kept by the last page cannot be read (' + error + '); it is left out');
      }
    });
    FS.syncfs(false, function (error) {
      if (!error) localStorage.removeItem(keptAtExit);  // it was readable, so it can be removed
      done();
    });
  }

  // A QA script comes from this page's own site only; a script that cannot be fetched is reported by the
  // game itself, as a missing script file is on the desktop.
  var script = query.get('script');
  if (script !== null) {
    Module.arguments.push('--script', scriptFile);
    Module.preRun.push(function () {
      FS.mkdir('/qa');
      addRunDependency('sluice-script');
      var url = new URL(script, location.href);
      var load = url.origin === location.origin ? fetch(url) : Promise.reject(new Error('not on this site'));
      load.then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.text();
      }).then(function (text) {
        FS.writeFile(scriptFile, text);
      }, function (error) {
        console.error('sluice: cannot fetch the script ' + script + ': ' + error.message);
      }).then(function () {
        removeRunDependency('sluice-script');
      });
    });
  }

  // A line for the player, shown by the page (shell.html); empty clears it.
  function notice(text) {
    window.dispatchEvent(new CustomEvent('sluice-notice', {detail: text}));
  }

  Module.sluiceFirstFrame = function () {
    console.log('sluice-first-frame ' + Math.round(performance.now()));
    window.dispatchEvent(new Event('sluice-first-frame'));
    keepForOffline();
  };
  Module.sluiceEnded = function (code) {
    ended = true;
    if (watcher) watcher.destroy();
    console.log('sluice-exit ' + code);
    window.dispatchEvent(new CustomEvent('sluice-exit', {detail: code}));
  };
  // main returned without starting its frame loop (a bad script, missing content): its exit code.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (!Browser.mainLoop.func) Module.sluiceEnded(EXITSTATUS);
  });

  // The browser's back gesture is the game's back key, and never leaves the game by itself: the page keeps a
  // history entry of its own on top of where it was opened, and puts it back at once after every back. Where
  // the browser has close watchers (Chromium on Android hands its back gesture to them before history) one is
  // kept open too; it closes on each back and is opened again. Only a run that ended lets back leave.
  var ended = false;
  function onOwnEntry() { return !!(history.state && history.state.sluice); }
  function arm() {
    if (ended || onOwnEntry()) return;
    try {
      history.pushState({sluice: true}, '');
    } catch (error) {  // too many history changes in a short time: the next touch or key tries again
      console.error('sluice: the back gesture cannot be held (' + error + ')');
    }
  }
  function back() {
    if (ended || !Module.calledRun) return;
    Module._sluice_page_back();
  }
  window.addEventListener('popstate', function () {
    if (onOwnEntry()) return;  // forward onto the page's own entry again
    back();
    arm();
  });
  var watcher = null;
  function watchClose() {
    if (typeof CloseWatcher !== 'function' || ended) return;
    watcher = new CloseWatcher();
    watcher.onclose = function () {
      back();
      watchClose();
    };
  }
  // Escape is the game's back key already (SDL passes it on): it must not close the watcher as well.
  window.addEventListener('keydown', function (event) {
    if (event.key === 'Escape') event.preventDefault();
  }, true);
  // A page reloaded on its own entry has no entry of its own under it any more (going back there would load
  // the page anew): that entry becomes the one it stands on, and a new one of its own goes on top.
  if (onOwnEntry()) history.replaceState(null, '');
  Module.preRun.push(function () {
    arm();
    watchClose();
  });
  // A browser counts a history entry added before the player touched the page as one to skip on back: a
  // touch or key arms it again should it be missing.
  ['pointerdown', 'keydown'].forEach(function (type) { window.addEventListener(type, arm, true); });

  // The canvas has at most maxPixelRatio device pixels per CSS pixel: the game draws flat shapes that stay
  // crisp at two, and a phone's third would triple the pixels to fill (SDL sizes the canvas by the page's
  // devicePixelRatio, so the page reports the capped one).
  var maxPixelRatio = 2;
  (function capPixelRatio() {
    var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
    var inherited = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(window), 'devicePixelRatio');
    var real = own || inherited;
    if (!real || !real.configurable && own) return;
    var read = real.get ? function () { return real.get.call(window); } : function () { return real.value; };
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () { return Math.min(read() || 1, maxPixelRatio); },
    });
  })();

  // The screen's covered edges (a notch, rounded corners, the system's bars: CSS's safe-area insets, measured
  // on an element of the page padded by them) go to the game as shares of the page, which the canvas fills.
  var safeArea = '';
  function reportSafeArea() {
    var probe = document.getElementById('safe-area');
    if (!probe || !Module.calledRun) return;
    var style = getComputedStyle(probe), width = innerWidth || 1, height = innerHeight || 1;
    var shares = [parseFloat(style.paddingLeft) / width, parseFloat(style.paddingTop) / height,
                  parseFloat(style.paddingRight) / width, parseFloat(style.paddingBottom) / height];
    if (shares.join() === safeArea) return;
    safeArea = shares.join();
    Module._sluice_page_safe_area.apply(null, shares);
  }
  window.addEventListener('resize', reportSafeArea);
  Module.postRun.push(reportSafeArea);

  // A page that is no installed app asks for the whole screen, held upright, at the first tap on a touch
  // screen (only a tap may ask); the browser may refuse either.
  var installed = matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches || navigator.standalone === true;
  function fullScreen(event) {
    if (event.pointerType !== 'touch') return;
    window.removeEventListener('pointerup', fullScreen, true);
    if (installed || !document.fullscreenEnabled || document.fullscreenElement) return;
    document.documentElement.requestFullscreen({navigationUI: 'hide'}).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
    }).catch(function (error) {
      console.info('sluice: no full screen (' + error + ')');
    });
  }
  window.addEventListener('pointerup', fullScreen, true);

  // The game's files stay in the browser for playing offline (service-worker.js); a new build is fetched
  // in the background and plays from the next start. Asked once the game is on screen, so that the worker
  // finds the files the page has just loaded in the browser's cache instead of downloading them again.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.info('sluice: no offline play (' + error + ')');
    });
  }

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState !== 'hidden' || !Module.calledRun) return;
    Module._sluice_page_hidden();
    persistNow();
  });
  window.addEventListener('pagehide', function () {
    if (!Module.calledRun) return;
    Module._sluice_page_closed();
    keepAtExit();
  });
  // A page brought back from the browser's page cache ended its run when it was left: start a new one.
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) location.reload();
  });
})();
