import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

// The shell embeds exactly the files of dist/, so the chunk layout is part of
// the product: one main script and style sheet, one module per page loaded on
// first use, and the three modules those pages share, each under its own name.
const sharedChunks = [
  { name: 'useLocalStorage', test: /[\\/]src[\\/]hooks[\\/]useLocalStorage\.ts$/ },
  { name: 'copy', test: /[\\/]lucide-react[\\/]dist[\\/]esm[\\/]icons[\\/]copy\.mjs$/ },
  { name: 'external-link', test: /[\\/]lucide-react[\\/]dist[\\/]esm[\\/]icons[\\/]external-link\.mjs$/ },
];

export default defineConfig({
  base: '/',
  plugins: [react(), tailwindcss()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
    sourcemap: false,
    rolldownOptions: {
      output: {
        entryFileNames: 'assets/[name]-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
        codeSplitting: {
          groups: sharedChunks.map((group) => ({
            ...group,
            // Only the module itself: its imports (React, the icon base) stay
            // in the main script.
            includeDependenciesRecursively: false,
          })),
        },
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}', 'tests/*.test.ts'],
    setupFiles: ['src/test/setup.ts'],
    restoreMocks: true,
  },
});
