// The saved-game files in the browser's IndexedDB, one record a file in the "files" store of the
// "quadrimosaic" database of the page's site. The files are read into memory once when the page
// opens; every new version of a file is one IndexedDB transaction, and memory follows only one
// that was committed, so what the game reads is always what a reload will find.
mergeInto(LibraryManager.library, {
  $QmSlots: {
    db: null,
    files: null,  // name -> Uint8Array, as committed (a Map, made when the page opens)

    // The statuses of the file services (FileStatus in console/files.h, in its order).
    ok: 0, notFound: 1, deviceError: 4, diskFull: 3,

    // Commits change(store) once the database is open, then brings memory along with
    // committed(); the status. The game waits for this answer: whatever happens, it gets one.
    change: function (change, committed) {
      return QmSlots.ready.then(function () { return QmSlots.commit(change); }).then(function (status) {
        if (status === QmSlots.ok) committed();
        return status;
      }).catch(function (error) {
        console.warn('quadrimosaic: saved games: ' + error);
        return QmSlots.deviceError;
      });
    },

    statusOf: function (error) {
      return error && error.name === 'QuotaExceededError' ? QmSlots.diskFull : QmSlots.deviceError;
    },

    // Runs change(store) in one read-write transaction: its status once the transaction is over.
    commit: function (change) {
      return new Promise(function (resolve) {
        if (!QmSlots.db) {
          resolve(QmSlots.deviceError);
          return;
        }
        var failure = null;
        var transaction;
        try {
          transaction = QmSlots.db.transaction('files', 'readwrite');
          transaction.oncomplete = function () { resolve(QmSlots.ok); };
          transaction.onerror = function (e) { failure = failure || e.target.error; };
          transaction.onabort = function () { resolve(QmSlots.statusOf(failure || transaction.error)); };
          change(transaction.objectStore('files'));
        } catch (error) {
          failure = error;
          try { if (transaction) transaction.abort(); } catch (ignored) {}
          resolve(QmSlots.statusOf(error));
        }
      });
    },
  },

  // Starts opening the database and reading every file, while the game starts; the file
  // services wait for it. A browser that refuses its storage leaves no database: the game then
  // plays, and every save or load says so. It gives up after a few seconds rather than wait for
  // another tab to let go of an old version of the database.
  qm_slots_open__deps: ['$QmSlots'],
  qm_slots_open: function () {
    QmSlots.files = new Map();
    QmSlots.ready = new Promise(function (resolve) {
      var settled = false;
      var finish = function (db, why) {
        if (settled) return;
        settled = true;
        QmSlots.db = db;
        if (!db) console.warn('quadrimosaic: the browser keeps no saved games for this page (' + why + ')');
        resolve();
      };
      setTimeout(function () { finish(null, 'its storage did not answer'); }, 3000);
      try {
        var request = indexedDB.open('quadrimosaic', 1);
        request.onupgradeneeded = function () { request.result.createObjectStore('files'); };
        request.onerror = function (e) { e.preventDefault(); finish(null, request.error); };
        request.onsuccess = function () {
          var db = request.result;
          var cursor = db.transaction('files', 'readonly').objectStore('files').openCursor();
          cursor.onsuccess = function () {
            var c = cursor.result;
            if (!c) {
              finish(db);
              return;
            }
            QmSlots.files.set(String(c.key), new Uint8Array(c.value));
            c.continue();
          };
          cursor.onerror = function (e) { e.preventDefault(); finish(null, cursor.error); };
        };
      } catch (error) {
        finish(null, error);
      }
    });
  },

  // The size of a committed file, or -1 when there is none.
  qm_slots_size__deps: ['$QmSlots'],
  qm_slots_size: function (name) {
    var key = UTF8ToString(name);
    return Asyncify.handleAsync(function () {
      return QmSlots.ready.then(function () {
        var bytes = QmSlots.files.get(key);
        return bytes ? bytes.length : -1;
      });
    });
  },

  qm_slots_copy__deps: ['$QmSlots'],
  qm_slots_copy: function (name, out) {
    var bytes = QmSlots.files.get(UTF8ToString(name));
    if (bytes) HEAPU8.set(bytes, out);
  },

  // Stores size bytes at data as the file name, in place of what it held, in one transaction.
  qm_slots_put__deps: ['$QmSlots'],
  qm_slots_put: function (name, data, size) {
    var key = UTF8ToString(name);
    var bytes = HEAPU8.slice(data, data + size);
    return Asyncify.handleAsync(function () {
      return QmSlots.change(function (store) { store.put(bytes, key); },
                            function () { QmSlots.files.set(key, bytes); });
    });
  },
});
