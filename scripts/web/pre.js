// Runs inside the game's script before main: where the assets are, the saved-data folder on
// the browser's lasting storage (read back before main starts), and the command line.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.TANSY_ASSETS = '/assets';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tansy-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('tansy: the saved data could not be read: ' + err);
    removeRunDependency('tansy-data');
  });
});
if (!Module.arguments) {
  Module.arguments = ['--data-dir', '/data', '--size', window.innerWidth + 'x' + window.innerHeight];
}

// Copies the data folder to lasting storage. A call while a copy runs asks for one more after
// it, so the last save always lands; tansySync tells whether everything has.
Module.tansySync = { busy: false, again: false, done: 0 };
Module.tansyPersist = function () {
  var sync = Module.tansySync;
  if (sync.busy) {
    sync.again = true;
    return;
  }
  sync.busy = true;
  FS.syncfs(false, function (err) {
    if (err) console.warn('tansy: the saved data could not be stored: ' + err);
    sync.busy = false;
    sync.done++;
    if (sync.again) {
      sync.again = false;
      Module.tansyPersist();
    }
  });
};
