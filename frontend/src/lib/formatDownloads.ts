/** 999 reads "999", 1234 reads "1.2k". */
export function formatDownloads(count: number): string {
  return count >= 1000 ? `${(count / 1000).toFixed(1)}k` : String(count);
}
