// One counter for the life of the script, not per page instance, so ids stay
// unique across visits to the page.
let counter = 0;

export function nextEntryId(): string {
  counter += 1;
  return `file_${counter}`;
}
