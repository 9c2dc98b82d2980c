// The saved-game files in the browser's IndexedDB, one record a file in the "files" store of the
// "quadrimosaic" database of the page's site. The files are read into memory once when the page
// opens; every change is one IndexedDB transaction, and memory follows only a change that was
// committed, so what the game reads is always what a reload will find.
mergeInto(LibraryManager.library, {
  $QmSlots: {
    db: null,
    files: new Map(),  // name -> Uint8Array, as committed

    // The statuses of the file services (FileStatus in console/files.h, in its order).
    ok: 0, notFound: 1, deviceError: 4, diskFull: 3,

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

  // Opens the database and reads every file; false when the browser refuses its storage (the
  // game then plays, and every save or load says so). Gives up after a few seconds rather than
  // wait for another tab to let go of an old version of the database.
  qm_slots_open__deps: ['$QmSlots'],
  qm_slots_open: function () {
    return Asyncify.handleAsync(function () {
      return new Promise(function (resolve) {
        var settled = false;
        var finish = function (ok) {
          if (settled) return;
          settled = true;
          resolve(ok ? 1 : 0);
        };
        setTimeout(function () { finish(false); }, 3000);
        try {
          var request = indexedDB.open('quadrimosaic', 1);
          request.onupgradeneeded = function () { request.result.createObjectStore('files'); };
          request.onerror = function (e) { e.preventDefault(); finish(false); };
          request.onsuccess = function () {
            var db = request.result;
            try {
              var cursor = db.transaction('files', 'readonly').objectStore('files').openCursor();
              cursor.onsuccess = function () {
                var c = cursor.result;
                if (c) {
                  QmSlots.files.set(String(c.key), new Uint8Array(c.value));
                  c.continue();
                } else {
                  QmSlots.db = db;
                  finish(true);
                }
              };
              cursor.onerror = function (e) { e.preventDefault(); finish(false); };
            } catch (error) {
              finish(false);
            }
          };
        } catch (error) {
          finish(false);
        }
      });
    });
  },

  // The size of a committed file, or -1 when there is none.
  qm_slots_size__deps: ['$QmSlots'],
  qm_slots_size: function (name) {
    var bytes = QmSlots.files.get(UTF8ToString(name));
    return bytes ? bytes.length : -1;
  },

  qm_slots_copy__deps: ['$QmSlots'],
  qm_slots_copy: function (name, out) {
    var bytes = QmSlots.files.get(UTF8ToString(name));
    if (bytes) HEAPU8.set(bytes, out);
  },

  // Stores size bytes at data as the file name.
  qm_slots_put__deps: ['$QmSlots'],
  qm_slots_put: function (name, data, size) {
    var key = UTF8ToString(name);
    var bytes = HEAPU8.slice(data, data + size);
    return Asyncify.handleAsync(function () {
      return QmSlots.commit(function (store) { store.put(bytes, key); }).then(function (status) {
        if (status === QmSlots.ok) QmSlots.files.set(key, bytes);
        return status;
      });
    });
  },

  // The file from takes the name to, replacing what had it, in one step.
  qm_slots_rename__deps: ['$QmSlots'],
  qm_slots_rename: function (from, to) {
    var source = UTF8ToString(from);
    var target = UTF8ToString(to);
    var bytes = QmSlots.files.get(source);
    return Asyncify.handleAsync(function () {
      if (!bytes) return Promise.resolve(QmSlots.notFound);
      return QmSlots.commit(function (store) {
        store.put(bytes, target);
        store.delete(source);
      }).then(function (status) {
        if (status === QmSlots.ok) {
          QmSlots.files.set(target, bytes);
          QmSlots.files.delete(source);
        }
        return status;
      });
    });
  },

  qm_slots_remove__deps: ['$QmSlots'],
  qm_slots_remove: function (name) {
    var key = UTF8ToString(name);
    return Asyncify.handleAsync(function () {
      if (!QmSlots.files.has(key)) return Promise.resolve(QmSlots.notFound);
      return QmSlots.commit(function (store) { store.delete(key); }).then(function (status) {
        if (status === QmSlots.ok) QmSlots.files.delete(key);
        return status;
      });
    });
  },
});
