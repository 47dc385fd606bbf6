// Sound starts on the player's first tap or key: browsers let an audio context run only from a user
// gesture (touchend and pointerup count on phones, touchstart does not). Every later gesture resumes a
// context the browser suspended meanwhile (a phone call, the page in the background). Put in front
// of racer.js.
Module.racerSoundState = function () {
  if (typeof AL === 'undefined' || !AL.currentCtx) return 'closed';
  return AL.currentCtx.audioCtx.state;
};

Module.racerStartSound = function (event) {
  // Events made by the page's own scripts are no gesture: the browser would refuse them.
  if (!Module.racerStarted || !event.isTrusted) return;
  if (!Module.ccall('racer_open_sound', 'number', [], [])) return;
  for (const id in AL.contexts) {
    const audio = AL.contexts[id] && AL.contexts[id].audioCtx;
    if (audio && audio.state !== 'running' && audio.state !== 'closed') {
      audio.resume().catch(function () {});
    }
  }
};

for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown']) {
  window.addEventListener(type, Module.racerStartSound, true);
}
