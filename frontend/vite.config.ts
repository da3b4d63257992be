import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

// The shell embeds exactly the files of dist/, so the chunk layout is part of
// the product: one main script and style sheet, one module per page loaded on
// first use, and the three modules those pages share, each under its own name.
// Only lazy pages may import these three: a chunk of them imported by the main
// script would import React back from it and run before it is defined.
const sharedChunks = [
  { name: 'useLocalStorage', test: /[\\/]src[\\/]hooks[\\/]useLocalStorage\.ts$/ },
  { name: 'copy', test: /[\\/]lucide-react[\\/]dist[\\/]esm[\\/]icons[\\/]copy\.mjs$/ },
  { name: 'external-link', test: /[\\/]lucide-react[\\/]dist[\\/]esm[\\/]icons[\\/]external-link\.mjs$/ },
];

// Settings fixed when the program is built, handed to the front end as
// compile-time constants (declared for TypeScript where they are read).
// The Fabric project's public installer download page, opened from Settings.
const FABRIC_INSTALLER_PAGE = 'https://fabricmc.net/use/';

export default defineConfig({
  base: '/',
  plugins: [react(), tailwindcss()],
  define: {
    __FABRIC_INSTALLER_PAGE__: JSON.stringify(FABRIC_INSTALLER_PAGE),
  },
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
          groups: [
            ...sharedChunks.map((group) => ({
              ...group,
              priority: 1,
              // Only the module itself: its imports (React, the icon base) stay
              // in the main script.
              includeDependenciesRecursively: false,
            })),
            // Everything the entry loads at start, as one group named like the
            // entry: it becomes the main script itself. Without it, any group
            // above makes the bundler split React out into a chunk of its own.
            { name: 'index', tags: ['$initial'] },
          ],
        },
      },
    },
  },
  test: {
    environment: 'jsdom',
    // Node.js 25 and newer bring a localStorage of their own, which hides
    // jsdom's from the tests; where Node.js has it, it is switched off.
    execArgv: process.allowedNodeEnvironmentFlags.has('--experimental-webstorage')
      ? ['--no-experimental-webstorage']
      : [],
    include: ['src/**/*.test.{ts,tsx}', 'tests/*.test.ts'],
    setupFiles: ['src/test/setup.ts'],
    restoreMocks: true,
    // Generous per-test limits: CI machines may have only two cores. Above
    // the find* wait of src/test/setup.ts, so a query that never matches
    // fails with its own message.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
