package kestrovane.engine;

import java.lang.instrument.Instrumentation;

/**
 * The engine's Java agent. The launcher passes the engine jar to the game's
 * JVM with -javaagent whenever the jar sits in the game mods folder; the agent
 * announces itself on standard error, so a player reading the game's console
 * can see which engine version ran.
 */
public final class EngineAgent {
    private EngineAgent() {}

    public static void premain(String options, Instrumentation instrumentation) {
        System.err.println(EngineVersion.NAME + " " + EngineVersion.VALUE + " agent loaded");
    }
}
