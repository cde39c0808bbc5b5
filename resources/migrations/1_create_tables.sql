-- Every table of the program. `id` aliases the row id; inserts leave it out.
CREATE TABLE IF NOT EXISTS event_info (
    id INTEGER PRIMARY KEY,
    eventType TEXT,
    eventCount INTEGER,
    activeTaskName TEXT,
    createTime REAL,
    date TEXT,
    hour INTEGER,
    minute INTEGER,
    dateLastTried REAL,
    lastError TEXT DEFAULT '',
    done INTEGER DEFAULT 0,
    retryCount INTEGER DEFAULT 0,
    userID TEXT
);

CREATE TABLE IF NOT EXISTS task_info (
    id INTEGER PRIMARY KEY,
    wfExecutionID INTEGER,
    taskName TEXT,
    startTime REAL,
    endTime REAL,
    timeSpent REAL DEFAULT 0,
    inactiveTime REAL DEFAULT 0,
    date TEXT,
    hour INTEGER,
    weekNumber INTEGER DEFAULT 0,
    year INTEGER DEFAULT 0,
    dateLastTried REAL,
    lastError TEXT DEFAULT '',
    done INTEGER DEFAULT 0,
    retryCount INTEGER DEFAULT 0,
    userID TEXT,
    serverid TEXT
);

CREATE TABLE IF NOT EXISTS wf_execution_info (
    id INTEGER PRIMARY KEY,
    workflowName TEXT,
    workflowID INTEGER,
    startTime REAL,
    endTime REAL,
    timeSpent REAL DEFAULT 0,
    inactiveTime REAL DEFAULT 0,
    date TEXT,
    hour INTEGER,
    dateLastTried REAL,
    lastError TEXT DEFAULT '',
    done INTEGER DEFAULT 0,
    retryCount INTEGER DEFAULT 0,
    weekNumber INTEGER DEFAULT 0,
    year INTEGER DEFAULT 0,
    userID TEXT,
    serverid TEXT,
    earnedPoints INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS points_info (
    id INTEGER PRIMARY KEY,
    date TEXT,
    numPoints INTEGER DEFAULT 0,
    lastUpdatedTime REAL,
    productivity REAL DEFAULT -1,
    bonusPoints INTEGER DEFAULT 0,
    weekNumber INTEGER DEFAULT 0,
    year INTEGER DEFAULT 0,
    productivity_mins INTEGER DEFAULT 0,
    userID TEXT,
    EnterpriseID TEXT,
    done INTEGER DEFAULT 0,
    serverid TEXT,
    lasterror TEXT
);

CREATE TABLE IF NOT EXISTS team_points_info (
    id INTEGER PRIMARY KEY,
    date TEXT,
    numPoints INTEGER DEFAULT 0,
    lastUpdatedTime REAL,
    productivity REAL DEFAULT 0,
    activeMinutes REAL DEFAULT 0,
    teamID TEXT,
    memberID TEXT,
    lastError TEXT,
    userID TEXT,
    done INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS user_sessions_info (
    id INTEGER PRIMARY KEY,
    workflowName TEXT,
    startTime REAL,
    endTime REAL,
    timeSpent REAL DEFAULT 0,
    inactiveTime REAL DEFAULT 0,
    date TEXT,
    hour INTEGER,
    dateLastTried REAL,
    lastError TEXT DEFAULT '',
    done INTEGER DEFAULT 0,
    retryCount INTEGER DEFAULT 0,
    year INTEGER DEFAULT 0,
    userID TEXT,
    serverID TEXT
);

CREATE TABLE IF NOT EXISTS team_sessions_info (
    id INTEGER PRIMARY KEY,
    workflowName TEXT,
    startTime REAL,
    endTime REAL,
    timeSpent REAL DEFAULT 0,
    inactiveTime REAL DEFAULT 0,
    date TEXT,
    hour INTEGER,
    dateLastTried REAL,
    lastError TEXT DEFAULT '',
    done INTEGER DEFAULT 0,
    retryCount INTEGER DEFAULT 0,
    year INTEGER DEFAULT 0,
    userID TEXT,
    serverID TEXT,
    teamID TEXT,
    memberID TEXT
);

-- AUTOINCREMENT: a workflow id is never given out twice, so a new workflow can never pick up the
-- application rows of a deleted one.
CREATE TABLE IF NOT EXISTS workflows_info (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    workflowName TEXT,
    createdDate REAL,
    workflowType TEXT,
    userID TEXT
);

CREATE TABLE IF NOT EXISTS workflow_app_info (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    appName TEXT,
    workflowID INTEGER,
    appID TEXT,
    appPath TEXT,
    userID TEXT
);
