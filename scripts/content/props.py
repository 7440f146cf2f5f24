"""Shapes and prop instances shared by the scene scripts: a part is a child object
with one mesh; a prop is an instance of a template under content/templates/props/,
whose yaw (and size, unless given) the game draws from the instance's name."""


def mesh(shape, color, texture=None, flat=False, blob=0, **extra):
    c = {"type": "MeshRenderer", "shape": shape, "color": color}
    if texture:
        c["texture"] = texture
    if flat:
        c["flatShading"] = True
    if blob:
        c["castsBlobShadow"] = True
        c["blobShadowSize"] = blob
    c.update(extra)
    return c


def part(name, pos, scale, comp, rot=None):
    o = {"name": name, "position": list(pos), "scale": list(scale), "components": [comp]}
    if rot:
        o["rotation"] = list(rot)
    return o


def prop(kind, name, x, z, scale=None):
    o = {"template": "templates/props/%s.json" % kind, "name": name, "position": [x, 0, z]}
    if scale is not None:
        o["scale"] = scale
    return o
