import { describe, expect, it } from 'vitest';
import { launchErrorText } from './launchError';

describe('launchErrorText', () => {
  it.each([
    ['Java executable not found', 'Java not found — install Java 17+ first'],
    ['No java in PATH', 'Java not found — install Java 17+ first'],
    // The Java test comes first.
    ['Java missing and Fabric missing', 'Java not found — install Java 17+ first'],
    ['Fabric loader not found', 'Fabric not installed — install Fabric loader first'],
    ['Fabric found in versions', 'Fabric not installed — install Fabric loader first'],
    ['No such file: versions/1.21.4.json', 'Minecraft not found — is it installed?'],
    // Case-sensitive: JAVA alone matches nothing.
    ['JAVA_HOME broken', 'Launch failed: JAVA_HOME broken'],
    ['JAVA_HOME broken, versions missing', 'Minecraft not found — is it installed?'],
    ['Permission denied (os error 13)', 'Launch failed: Permission denied (os error 13)'],
  ])('%s', (error, shown) => {
    expect(launchErrorText(error)).toBe(shown);
  });
});
