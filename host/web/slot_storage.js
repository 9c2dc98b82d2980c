// The saved-game files in the browser's IndexedDB, one record a file in the "files" store of the
// "quadrimosaic" database of the page's site. Nothing is kept in memory: a load reads the record
// as it is at that moment, so a game another tab saved meanwhile is the one loaded, and a game
// deleted with the site's data is gone. Every new version of a file is one IndexedDB transaction,
// written through to the disk before the game hears that it was saved; two tabs saving one slot
// at once leave one of the two games whole.
mergeInto(LibraryManager.library, {
  $QmSlots: {
    opening: null,  // the database being opened or open (a promise of it, null when refused)
    read: null,     // the file the last size asked for: { name, bytes }, for the copy that follows

    // The statuses of the file services (FileStatus in console/files.h, in its order).
    ok: 0, notFound: 1, deviceError: 4, diskFull: 3,

    statusOf: function (error) {
      return error && error.name === 'QuotaExceededError' ? QmSlots.diskFull : QmSlots.deviceError;
    },

    // The open database, opened again when the browser has closed it (the site's data cleared,
    // another tab deleting it): null when the browser refuses its storage. It gives up after a few
    // seconds rather than wait for another tab to let go of an old version of the database.
    database: function () {
      if (QmSlots.opening) return QmSlots.opening;
      var opening = new Promise(function (resolve) {
        var settled = false;
        var finish = function (db, why) {
          if (settled) return;
          settled = true;
          if (!db) console.warn('quadrimosaic: the browser keeps no saved games for this page (' + why + ')');
          resolve(db);
        };
        setTimeout(function () { finish(null, 'its storage did not answer'); }, 3000);
        try {
          var request = indexedDB.open('quadrimosaic', 1);
          request.onupgradeneeded = function () { request.result.createObjectStore('files'); };
          request.onerror = function (e) { e.preventDefault(); finish(null, request.error); };
          request.onsuccess = function () {
            var db = request.result;
            var forget = function () { if (QmSlots.opening === opening) QmSlots.opening = null; };
            db.onclose = forget;
            db.onversionchange = function () {
              db.close();
              forget();
            };
            finish(db);
          };
        } catch (error) {
          finish(null, error);
        }
      });
      QmSlots.opening = opening;
      // A refusal is not for ever: the next file operation asks again.
      opening.then(function (db) { if (!db && QmSlots.opening === opening) QmSlots.opening = null; });
      return opening;
    },

    // Runs work(store, done) in one transaction of the given mode on the open database; done(value)
    // gives the answer once the transaction is over. A database the browser closed meanwhile is
    // opened again once. The answer: { status, value }.
    transact: function (mode, work) {
      var attempt = function (again) {
        return QmSlots.database().then(function (db) {
          if (!db) return { status: QmSlots.deviceError };
          return new Promise(function (resolve) {
            var failure = null;
            var value;
            var transaction;
            try {
              transaction = db.transaction('files', mode, { durability: 'strict' });
            } catch (error) {
              // Closed under us: the next attempt opens it anew.
              QmSlots.opening = null;
              resolve(again ? attempt(false) : { status: QmSlots.statusOf(error) });
              return;
            }
            transaction.oncomplete = function () { resolve({ status: QmSlots.ok, value: value }); };
            transaction.onerror = function (e) { failure = failure || e.target.error; };
            transaction.onabort = function () {
              resolve({ status: QmSlots.statusOf(failure || transaction.error) });
            };
            try {
              work(transaction.objectStore('files'), function (v) { value = v; });
            } catch (error) {
              failure = error;
              try { transaction.abort(); } catch (ignored) {}
            }
          });
        });
      };
      return attempt(true).catch(function (error) {
        console.warn('quadrimosaic: saved games: ' + error);
        return { status: QmSlots.deviceError };
      });
    },
  },

  // Starts opening the database while the game starts, so that the first file operation does
  // not wait for it.
  qm_slots_open__deps: ['$QmSlots'],
  qm_slots_open: function () {
    QmSlots.database();
  },

  // Reads the file name as storage holds it now: its size, or -1 when there is none (or storage
  // cannot be read). The bytes wait for qm_slots_copy.
  qm_slots_size__deps: ['$QmSlots'],
  qm_slots_size: function (name) {
    var key = UTF8ToString(name);
    return Asyncify.handleAsync(function () {
      QmSlots.read = null;
      return QmSlots.transact('readonly', function (store, done) {
        var request = store.get(key);
        request.onsuccess = function () { done(request.result); };
      }).then(function (answer) {
        if (answer.status !== QmSlots.ok || answer.value === undefined) return -1;
        var bytes = new Uint8Array(answer.value);
        QmSlots.read = { name: key, bytes: bytes };
        return bytes.length;
      });
    });
  },

  // The bytes of the file the last qm_slots_size read, to out.
  qm_slots_copy__deps: ['$QmSlots'],
  qm_slots_copy: function (name, out) {
    var read = QmSlots.read;
    if (read && read.name === UTF8ToString(name)) HEAPU8.set(read.bytes, out);
    QmSlots.read = null;
  },

  // Stores size bytes at data as the file name, in place of what it held, in one transaction
  // committed to the disk: its status.
  qm_slots_put__deps: ['$QmSlots'],
  qm_slots_put: function (name, data, size) {
    var key = UTF8ToString(name);
    var bytes = HEAPU8.slice(data, data + size);
    return Asyncify.handleAsync(function () {
      return QmSlots.transact('readwrite', function (store) { store.put(bytes, key); }).then(function (answer) {
        return answer.status;
      });
    });
  },
});
