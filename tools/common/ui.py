"""Pieces of the interface templates that every screen generator writes the same way."""


def image(colour, sprite=None, raycast=False, **extra):
    """A UIImage component: a tint, an optional sprite, taps passed through unless `raycast`."""
    fields = {"color": colour, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    fields.update(extra)
    return {"type": "UIImage", "fields": fields}
