import { useEffect, useRef } from 'react';

/**
 * A ref for an element that is scrolled just into sight on mounting and
 * whenever one of `deps` changes. One already in sight stays where it is, and
 * so does everything around it.
 */
export function useInSight<T extends HTMLElement>(...deps: unknown[]) {
  const ref = useRef<T>(null);
  useEffect(() => {
    ref.current?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }, deps);
  return ref;
}
