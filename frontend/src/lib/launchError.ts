// The Launch button's wording for a failed launch; first match wins and the
// tests are case-sensitive.
export function launchErrorText(error: string): string {
  if (error.includes('java') || error.includes('Java')) return 'Java not found — install Java 17+ first';
  if (error.includes('Fabric')) return 'Fabric not installed — install Fabric loader first';
  if (error.includes('versions')) return 'Minecraft not found — is it installed?';
  return `Launch failed: ${error}`;
}
