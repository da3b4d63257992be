export function Settings() {
  return <h1 className="text-4xl font-extrabold tracking-tight text-white">Settings</h1>;
}
