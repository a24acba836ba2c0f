/*
 * Copies the light's fields and its node's current direction into a Lighting value, dropping the
 * alpha of both colours.
 */
#include "engine/render/Light.h"

#include "engine/scene/Node.h"

namespace ash {

Lighting Light::ToLighting() const {
    Lighting lighting;
    lighting.hasSun = true;
    lighting.sun.direction = GetNode().Forward();
    lighting.sun.color = glm::vec3(color);
    lighting.sun.intensity = intensity;
    lighting.ambient = glm::vec3(ambientColor);
    return lighting;
}

}  // namespace ash
