export function MyMods() {
  return <h1 className="text-4xl font-extrabold tracking-tight text-white">My mods</h1>;
}
