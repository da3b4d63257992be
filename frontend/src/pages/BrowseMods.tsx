export function BrowseMods() {
  return <h1 className="text-4xl font-extrabold tracking-tight text-white">Browse mods</h1>;
}
