import { useCallback, useRef } from 'react';
import { api } from '../lib/api';

const JAR_DIALOG = { multiple: false, filters: [{ name: 'JAR', extensions: ['jar'] }] };

/**
 * The shell's open dialog for one .jar file, at most one at a time per page:
 * while it is open, a further call answers null at once (as a cancelled
 * dialog does) without opening another.
 */
export function useJarFileDialog() {
  const open = useRef(false);
  return useCallback(async () => {
    if (open.current) return null;
    open.current = true;
    try {
      return await api.openFileDialog(JAR_DIALOG);
    } finally {
      open.current = false;
    }
  }, []);
}
