#pragma once

namespace Kestrune::GameUtils {

/// Registers for masking in every log line the secrets the publisher layer takes from the environment (the
/// mediation SDK's key, the social SDK's client token). Call it before anything logs: a configuration or
/// store that fails to read may quote them.
void MaskSecretsInLogs();

}  // namespace Kestrune::GameUtils
