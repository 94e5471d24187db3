#pragma once
// Where an employee works: the subdivision ("Район") of his department, its
// city district, the department and the position. Every ZEDA form that presets
// a district from an employee reads it with this one query.

namespace tbx { class TDBBaseMan; }

namespace zeda {

struct TUserInfo {
    int Subdiv = 0, Rajon = 0, Dest = 0, Pos = 0;
};

TUserInfo ReadUserInfo(tbx::TDBBaseMan& db, int userId);

} // namespace zeda
