#pragma once

// Which sound output the device plays to. The program uses Pulse; tests pick Null, which
// consumes samples at the real-time rate without a sound server.
enum class AudioOutputKind {
    Pulse,
    Null,
};
