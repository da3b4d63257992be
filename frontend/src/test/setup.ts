import { afterEach } from 'vitest';
import { cleanup, configure } from '@testing-library/react';

// How long every find* query and waitFor waits. Lazy pages are transformed on
// first import, which on a cold cache and a busy two-core machine can take
// many seconds; the per-test limit in vite.config.ts stays well above this.
configure({ asyncUtilTimeout: 20_000 });

// jsdom lays nothing out and has no scrolling into view.
if (typeof Element !== 'undefined') Element.prototype.scrollIntoView ??= () => undefined;

afterEach(() => {
  if (typeof window === 'undefined') return;
  cleanup();
  localStorage.clear();
  delete window.__KESTROVANE__;
});
