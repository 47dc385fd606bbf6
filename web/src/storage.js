// The save folder over the browser's persistent storage (IDBFS). Put in front of racer.js.
Module.racerSaves = 0;

// Mounts /save, reads in what the browser stored, then starts the game.
Module.racerMountSave = function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  FS.syncfs(true, function (err) {
    if (err) console.error('racer: the browser storage could not be read: ' + err);
    Module.ccall('racer_start', null, [], []);
  });
};

// Writes the save folder to the storage; a flush asked for during one runs again after it.
Module.racerFlushSave = function () {
  if (Module.racerSyncing) {
    Module.racerSyncAgain = true;
    return;
  }
  Module.racerSyncing = true;
  FS.syncfs(false, function (err) {
    if (err) console.error('racer: the save did not reach the browser storage: ' + err);
    Module.racerSyncing = false;
    if (Module.racerSyncAgain) {
      Module.racerSyncAgain = false;
      Module.racerFlushSave();
    } else {
      Module.racerSaves += 1;
    }
  });
};

// The newest write under `dir`, in milliseconds.
Module.racerNewestWrite = function (dir) {
  let newest = 0;
  for (const name of FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const path = dir + '/' + name;
    const stat = FS.stat(path);
    newest = Math.max(newest, FS.isDir(stat.mode) ? Module.racerNewestWrite(path) : stat.mtime.getTime());
  }
  return newest;
};

// Flushes the save folder when a file in it was written since the last flush.
Module.racerSavedUpTo = 0;
Module.racerFlushIfWritten = function () {
  const newest = Module.racerNewestWrite('/save');
  if (newest > Module.racerSavedUpTo) {
    Module.racerSavedUpTo = newest;
    Module.racerFlushSave();
  }
};
