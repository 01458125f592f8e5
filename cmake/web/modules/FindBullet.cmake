# Bullet built for the web by scripts/web.sh: the parts the game uses (dynamics, collision,
# linear math), without the soft bodies that CMake's own find module insists on.
find_path(BULLET_INCLUDE_DIR btBulletCollisionCommon.h
  PATHS ${HAULAGE_WEB_PREFIX}/include/bullet NO_DEFAULT_PATH)
foreach(part DYNAMICS:BulletDynamics COLLISION:BulletCollision MATH:LinearMath)
  string(REPLACE ":" ";" part ${part})
  list(GET part 0 var)
  list(GET part 1 name)
  find_library(BULLET_${var}_LIBRARY ${name} PATHS ${HAULAGE_WEB_PREFIX}/lib NO_DEFAULT_PATH)
endforeach()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Bullet REQUIRED_VARS BULLET_DYNAMICS_LIBRARY
  BULLET_COLLISION_LIBRARY BULLET_MATH_LIBRARY BULLET_INCLUDE_DIR)
if(BULLET_FOUND)
  set(BULLET_INCLUDE_DIRS ${BULLET_INCLUDE_DIR})
  set(BULLET_LIBRARIES ${BULLET_DYNAMICS_LIBRARY} ${BULLET_COLLISION_LIBRARY}
    ${BULLET_MATH_LIBRARY})
endif()
