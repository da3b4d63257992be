// Runs in the shell's own script world of every frame of the application's
// own pages, where the page's scripts cannot reach: passes the bridge's calls
// to the shell together with the frame's true address and whether it is the
// top frame, and hands the shell's answers back.
(() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kestrovane;
  if (!handler) return;
  const top = window.top === window;
  window.addEventListener('kestrovane:call', (event) => {
    if (typeof event.detail !== 'string') return;
    // Three lines the page cannot write (addresses hold no line breaks), then the call as sent.
    handler.postMessage(`${top ? 1 : 0}\n${location.origin}\n${location.href}\n${event.detail}`).then(
      (answer) => {
        if (typeof answer === 'string') window.dispatchEvent(new CustomEvent('kestrovane:answer', { detail: answer }));
      },
      () => undefined,
    );
  });
})();
